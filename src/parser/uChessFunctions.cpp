/*
 * Computes chess rating figures for the expression parser. A table maps score fractions to rating
 * differences: EloDifference reads it, and ExpectedScore searches it in reverse. The wrapper
 * functions reduce each parser argument to its first value and write a single-element result.
 * RegisterChessFunctions publishes them, with three names sharing Rating.
 */
#include "parser/uChessFunctions.h"

#include <array>
#include <cmath>

#include "core/uMath.h"
#include "parser/uNamespace.h"

namespace {
using TArgs = std::span<const TVector>;

// The rating difference of the score fractions 0.50 .. 1.00, from the highest score down.
constexpr std::array<int, 51> DifferenceTable = {
    765, 677, 589, 538, 501, 470, 444, 422, 401, 383, 368, 351, 336, 322, 309, 296, 284,
    273, 262, 251, 240, 230, 220, 211, 202, 193, 184, 175, 166, 158, 149, 141, 133, 125,
    117, 110, 102, 95,  87,  80,  72,  65,  57,  50,  43,  36,  29,  21,  14,  7,   0};
// Equals the first table entry; any score at or beyond 0 or 1 gets this difference.
constexpr long double HighestDifference = 765;
// An even-form opponent further below than this counts as this far below.
constexpr long double LowestOpponentGap = 300;

long double SumOfFirsts(TArgs Args) {
  long double sum = 0;
  for (const TVector& arg : Args) sum += First(arg);
  return sum;
}

// The first values of the arguments before the last are summed, the difference of the last is
// added, and the total is divided by their count; e.g. (1500; 1600; 0.5) gives (3100 + 0) / 2 =
// 1550.
void Elo(TArgs Args, std::int32_t LastIndex, TVector& Result) {
  if (LastIndex < 0) return Result.clear();
  const long double difference = EloDifference(First(Args[std::size_t(LastIndex)]));
  if (LastIndex == 0) return Result.assign(1, difference);
  Result.assign(1, (SumOfFirsts(Args.first(std::size_t(LastIndex))) + difference) / LastIndex);
}

// The expected score for the sum of all first values.
void ArcElo(TArgs Args, std::int32_t, TVector& Result) { Result.assign(1, ExpectedScore(SumOfFirsts(Args))); }

// (your rating; opponent, result; ...) gives the performance; with a coefficient in front,
// (coefficient; your rating; opponent, result; ...) gives the rating change.
void Rating(TArgs Args, std::int32_t, TVector& Result) {
  Result.clear();
  if (Args.size() < 3) return;
  // An even count means a leading coefficient: (20; 1500; 1600, 1) is a change, (1500; 1600, 1) a
  // performance.
  const bool change = Args.size() % 2 == 0;
  const std::size_t yourIndex = change ? 1 : 0;
  const long double yours = First(Args[yourIndex]);
  long double opponents = 0, score = 0;
  int games = 0;
  // A trailing value without a partner is ignored.
  for (std::size_t i = yourIndex + 1; i + 1 < Args.size(); i += 2) {
    long double opponent = First(Args[i]);
    // A non-positive or NaN rating skips the game and its result.
    if (!(opponent > 0)) continue;
    // Yours 2000 and opponent 1500 counts as 1700.
    if (change && opponent < yours - LowestOpponentGap) opponent = yours - LowestOpponentGap;
    opponents += opponent;
    score += First(Args[i + 1]);
    ++games;
  }
  // With no games counted, the result stays empty.
  if (games == 0) return;
  const auto average = static_cast<long double>(RoundHalfAway(opponents / games));
  if (!change) return Result.assign(1, average + EloDifference(score / games));
  const auto coefficient = static_cast<long double>(RoundHalfAway(First(Args[0])));
  // Expected score in hundredths per game: 20, 1500, 1600, 1 gives ExpectedScore(-100) = 0.36, so
  // 20 × (1 − 0.36) = 12.8.
  const auto expected = static_cast<long double>(RoundHalfAway(ExpectedScore(yours - average) * 100 * games));
  Result.assign(1, coefficient * (score - expected / 100));
}
}  // namespace

// P 0.75 reads index 25, giving 193; P 0.25 gives −193; NaN passes through.
long double EloDifference(long double P) {
  if (std::isnan(P)) return P;
  if (P <= 0) return -HighestDifference;
  if (P >= 1) return HighestDifference;
  if (P >= 0.5L) return DifferenceTable[std::size_t(100 - RoundHalfAway(100 * P))];
  return -DifferenceTable[std::size_t(RoundHalfAway(100 * P))];
}

long double ExpectedScore(long double D) {
  // The strict comparison keeps the lowest percent on ties.
  long double best = 0, bestDistance = INFINITY;
  for (int percent = 0; percent <= 100; ++percent) {
    const long double p = percent / 100.0L;
    const long double distance = std::fabs(EloDifference(p) - D);
    if (distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
  }
  return best;
}

// EloC, EloDif and EloPerfo all call Rating, so the argument count, not the name, picks
// performance or change.
void RegisterChessFunctions() {
  const char* category = "Chess";
  RegisterFunction(category, "Elo", Elo,
                   "Probably Elo difference for result <0..1>. https://en.wikipedia.org/wiki/Elo_rating_system");
  RegisterFunction(category, "ArcElo", ArcElo,
                   "Probably result <0..1> for Elo difference. https://en.wikipedia.org/wiki/Elo_rating_system");
  RegisterFunction(category, "EloC", Rating,
                   "([Coef.]; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; 2nd opponent "
                   "result...)");
  RegisterFunction(category, "EloDif", Rating,
                   "Return elo difference (Coef.; Your elo; 1st opponent elo; 1st opponent result; 2nd opponent "
                   "elo; 2nd opponent result...) https://en.wikipedia.org/wiki/Elo_rating_system");
  RegisterFunction(category, "EloPerfo", Rating,
                   "Return Elo performance (Your elo; 1st opponent elo; 1st opponent result; 2nd opponent elo; "
                   "2nd opponent result...) https://en.wikipedia.org/wiki/Performance_rating_(chess)");
}
