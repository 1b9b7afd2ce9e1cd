// The command line: how it splits, which handler each token reaches with which value, what only
// warns, and the help text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../files/FilesFixture.h"
#include "shell/uDictionary.h"
#include "shell/uLog.h"
#include "shell/uParams.h"

namespace {
using namespace std::string_literals;
using TList = std::vector<std::string>;

class ParamsTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    FreeParams();
  }
  void TearDown() override {
    FreeParams();
    FreeMainLog();
    FilesFixture::TearDown();
  }

  // A parameter whose handler records "Name:value".
  void Record(const std::string& Name, const std::string& Description = "") {
    RegisterParam(Name, Description, [this, Name](std::string_view Value) { Calls.push_back(Name + ":" + std::string(Value)); });
  }
  void RegisterShell() {
    for (const char* name : {"Log", "Help", "Minimized", "Exit"}) Record(name);
  }

  TList Calls;
};

struct TLineCase {
  std::string Line;
  TList Calls;
  TList Warnings;
};

TEST_F(ParamsTest, TokensReachTheirHandlers) {
  RegisterShell();
  const std::vector<TLineCase> cases = {
      // The prefix, "-" or "--", is optional, the case does not matter.
      {"prog --minimized", {"Minimized:"}, {}},
      {"prog -MINIMIZED", {"Minimized:"}, {}},
      {"prog Minimized", {"Minimized:"}, {}},
      {"prog -Log=Debug", {"Log:Debug"}, {}},
      {"prog -LogDebug", {"Log:Debug"}, {}},
      {"prog -Log Debug", {"Log:"}, {"Illegal 'Debug' command line parameter."}},
      {"prog -Log=\"Warning\"", {"Log:Warning"}, {}},
      {"prog \"-Log=Warning\"", {"Log:Warning"}, {}},
      // Only one "=" goes.
      {"prog -Log==x", {"Log:=x"}, {}},
      {"prog -Help=ignored", {"Help:ignored"}, {}},
      {"prog -x", {}, {"Illegal 'x' command line parameter."}},
      {"prog ---x", {}, {"Illegal '-x' command line parameter."}},
      // A slash begins a path, not a parameter.
      {"prog /minimized", {}, {"Illegal '/minimized' command line parameter."}},
      {"prog x", {}, {}},
      // A blank inside quotes does not split.
      {"prog -Log=\"a b\"", {"Log:a b"}, {}},
      {"prog \"-Log=a b\"", {"Log:a b"}, {}},
      {"prog file.txt", {}, {"Illegal 'file.txt' command line parameter."}},
      {"prog  -Exit   -Minimized  ", {"Exit:", "Minimized:"}, {}},
      {"prog -Log=Debug -Exit", {"Log:Debug", "Exit:"}, {}},
      // The first token is the program, whatever it says.
      {"-Exit", {}, {}},
      // The first piece is the program's even when it is empty.
      {" -Exit", {"Exit:"}, {}},
      {"", {}, {}},
      // A blank ends a token; a TAB does not.
      {"prog -Log\t-Exit", {"Log:\t-Exit"}, {}},
      // One character, an empty pair of quotes, a quoted prefix alone: nothing.
      {"prog - / \"\" \"-\" \"--\"", {}, {}},
      {"prog -- //", {}, {"Illegal '//' command line parameter."}},
      // An unbalanced quote runs to the end of the line.
      {"prog \"-Log=a -Exit", {"Log:a -Exit"}, {}},
      {"prog -Log=a\" -Exit", {"Log:a\" -Exit"}, {}},
  };
  for (const TLineCase& c : cases) {
    Calls.clear();
    Ignores.clear();
    ReadCommandLine(c.Line);
    EXPECT_EQ(Calls, c.Calls) << c.Line;
    EXPECT_EQ(Messages(), c.Warnings) << c.Line;
    for (const TIgnore& i : Ignores) EXPECT_EQ(i.MsgType, mlWarning);
  }
}

TEST_F(ParamsTest, TheFirstRegisteredNameThatFitsWins) {
  Record("Log");
  Record("Log File");
  Record("Logging");
  ReadCommandLine("prog -LogFile=x -logging");
  EXPECT_EQ(Calls, (TList{"Log:File=x", "Log:ging"}));
  EXPECT_EQ(ParamNames, (TList{"Log", "LogFile", "Logging"}));
}

TEST_F(ParamsTest, ATokenNamesAParameterAsTheReaderWouldTakeIt) {
  const struct {
    const char* Token;
    bool Exit;
  } cases[] = {{"-Exit", true}, {"--exit", true}, {"EXIT", true}, {"\"-Exit\"", true}, {"-Exit=now", true},
               {"-Ex", false}, {"/Exit", false}, {"---Exit", false}, {"-", false}, {"", false}, {"Exits.txt", true}};
  // Nothing is registered yet, as when start-up's first steps ask.
  for (const auto& c : cases) EXPECT_EQ(TokenNames(c.Token, "Exit"), c.Exit) << c.Token;
}

TEST_F(ParamsTest, TheCommandLineIsLogged) {
  ReadCommandLine("prog -a \"b c\"");
  EXPECT_TRUE(Log.Has("Reading command line: prog -a \"b c\"", mlInformation));
}

TEST_F(ParamsTest, AFailingHandlerIsLoggedAndReadingGoesOn) {
  RegisterParam("Fail", "", [](std::string_view Value) { throw std::runtime_error("broken " + std::string(Value)); });
  Record("Exit");
  ReadCommandLine("prog -Fail=now -Exit");
  EXPECT_EQ(Calls, TList{"Exit:"});
  EXPECT_TRUE(Log.Has("broken now", mlFatalError));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParamsTest, AHandlerMayRegisterParameters) {
  // A handler small enough to live inside the table's storage.
  RegisterParam("Grow", "", [this](std::string_view Value) {
    for (int i = 0; i < 100; ++i) Record("Added" + std::to_string(i));
    // Its own captures are still there.
    Calls.push_back(std::string(Value));
  });
  ReadCommandLine("prog -Grow=x -Added7=y");
  EXPECT_EQ(Calls, (TList{"x", "Added7:y"}));
}

struct TUnnamedCase {
  std::string Token;
  bool File, Number;
  TList Calls;
  TList Warnings;
};

TEST_F(ParamsTest, UnnamedTokensGoToTheFileAndNumberHandlers) {
  const std::string bin = Root + "bin/";
  Put(bin + "here.txt", "x");
  Put(Work + "a file.txt", "x");
  Put(Work + "12", "x");
  Put(bin + "-Exit", "x");
  setenv("TL_PARAMS_WORK", Work.c_str(), 1);
  const std::vector<TUnnamedCase> cases = {
      // Relative to the program's directory; the handler gets the token as given.
      {"here.txt", true, false, {"--file:here.txt"}, {}},
      {"\"" + Work + "a file.txt\"", true, false, {"--file:" + Work + "a file.txt"}, {}},
      {"\"%TL_PARAMS_WORK%a file.txt\"", true, false, {"--file:%TL_PARAMS_WORK%a file.txt"}, {}},
      {Root + "work", true, false, {"--file:" + Root + "work"}, {}},
      {"missing.txt", true, false, {}, {"Command line file '" + bin + "missing.txt' not found."}},
      // An absolute path is no prefixed name, unless it starts with one.
      {Root + "missing", true, false, {}, {"Command line file '" + Root + "missing' not found."}},
      {"/Exit", true, false, {}, {"Command line file '/Exit' not found."}},
      {Root + "missing", false, false, {}, {"Illegal '" + Root + "missing' command line parameter."}},
      // An existing file is a path even when it looks like a parameter.
      {"-Exit", true, false, {"--file:-Exit"}, {}},
      {"--Exit", true, false, {"Exit:"}, {}},
      // A prefix never means a file or a number.
      {"-" + bin + "here.txt", true, true, {}, {"Illegal '" + bin + "here.txt' command line parameter."}},
      {"-12", false, true, {}, {"Illegal '12' command line parameter."}},
      {"12", false, true, {"--number:12"}, {}},
      {"x12", false, true, {}, {"Illegal 'x12' command line parameter."}},
      {"12", true, false, {}, {"Command line file '" + bin + "12' not found."}},
      // A number that names no file is still a number.
      {"12", true, true, {"--number:12"}, {}},
      {Work + "12", true, true, {"--file:" + Work + "12"}, {}},
  };
  for (const TUnnamedCase& c : cases) {
    FreeParams();
    Calls.clear();
    Ignores.clear();
    Record("Exit");
    if (c.File) Record("--file");
    if (c.Number) Record("--number");
    ReadCommandLine("prog " + c.Token);
    EXPECT_EQ(Calls, c.Calls) << c.Token;
    EXPECT_EQ(Messages(), c.Warnings) << c.Token;
  }
  unsetenv("TL_PARAMS_WORK");
}

TEST_F(ParamsTest, TheReservedNamesMoveWithTheirLastRegistration) {
  EXPECT_EQ(FileParamIndex, -1);
  EXPECT_EQ(NumberParamIndex, -1);
  Record("--file");
  Record("--number");
  Record("-- file");
  // Case matters for the reserved names.
  Record("--File");
  EXPECT_EQ(FileParamIndex, 2);
  EXPECT_EQ(NumberParamIndex, 1);
  FreeParams();
  EXPECT_EQ(FileParamIndex, -1);
  EXPECT_EQ(NumberParamIndex, -1);
  EXPECT_TRUE(ParamNames.empty());
}

struct TLevelCase {
  std::string Token;
  TMessageLevel Level;
};

TEST_F(ParamsTest, TheLogParameterSetsTheLoggingLevel) {
  InitializeLog();
  ASSERT_EQ(ParamNames, TList{"Log"});
  EXPECT_EQ(ParamDescriptions[0], "Logging level: Confirmation|Debug|Information|Warning|Error|FatalError|None");
  const std::vector<TLevelCase> cases = {
      {"-Log=Debug", mlDebug},         {"-LogWARNING", mlWarning},     {"-Log=\"Error\"", mlError},
      {"-Log", mlInformation},         {"--log=0", mlNone},            {"\"-Log=Fatal Error\"", mlFatalError},
      {"-Log=FatalError", mlFatalError}, {"--log=fatalerror", mlFatalError},
  };
  for (const TLevelCase& c : cases) {
    MainLog->LoggingLevel = mlConfirmation;
    ReadCommandLine("prog " + c.Token);
    EXPECT_EQ(MainLog->LoggingLevel, c.Level) << c.Token;
  }
  EXPECT_TRUE(Messages().empty());
  // An unknown level keeps the level and names the accepted ones.
  MainLog->LoggingLevel = mlWarning;
  ReadCommandLine("prog -Log=Bogus");
  EXPECT_EQ(MainLog->LoggingLevel, mlWarning);
  EXPECT_EQ(Messages(), TList{"Unknown logging level 'Bogus'; the accepted levels are 'Confirmation, Debug, "
                              "Information, Warning, Error, FatalError, None'."});
}

TEST_F(ParamsTest, TheHelpListsEveryParameterInOrderWithTheNamesAsTyped) {
  InitializeLog();
  Record("Help", "Displays this help dialog");
  Record("Minimized", "Minimizes application");
  Record("Exit", "Exits program");
  const THelpMessage help = HelpMessage();
  EXPECT_EQ(help.Text, "Parameter\tDescription\n" + std::string(78, '-') +
                           "\n"
                           "%1\t\tLogging level: %2\n"
                           "%3\t\tDisplays this help dialog\n"
                           "%4\t\tMinimizes application\n"
                           "%5\t\tExits program\n.");
  EXPECT_EQ(help.Params, (TList{"-Log", "Confirmation|Debug|Information|Warning|Error|FatalError|None", "-Help",
                                "-Minimized", "-Exit"}));
  HelpParams();
  ASSERT_EQ(Ignores.size(), 1u);
  EXPECT_EQ(Ignores[0].MsgType, mlInformation);
  EXPECT_EQ(Ignores[0].Msg, help.Text);
  EXPECT_EQ(Ignores[0].Params, help.Params);
}

// Names and values as they are typed: English in every language.
TEST_F(ParamsTest, TheTerminalHelpInOurCzech) {
  std::filesystem::create_directories(ProgramDir + "Languages");
  std::filesystem::copy_file(TL_SOURCE_DIR "/resources/Languages/Czech.csv", ProgramDir + "Languages/Czech.csv");
  const char* lcAll = std::getenv("LC_ALL");
  const std::string savedLcAll = lcAll ? lcAll : "";
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  TDictionary czech;
  Dictionary = &czech;
  InitializeLog();
  Record("--file");
  Record("Help", "Displays this help dialog");
  Record("Minimized", "Minimizes application");
  Record("Exit", "Exits program");
  const std::string text = ParamsUsage();
  Dictionary = nullptr;
  lcAll ? setenv("LC_ALL", savedLcAll.c_str(), 1) : unsetenv("LC_ALL");
  EXPECT_EQ(text,
            "  -Log         \xC3\x9Arove\xC5\x88 protokolov\xC3\xA1n\xC3\xAD: "
            "Confirmation|Debug|Information|Warning|Error|FatalError|None\n"
            "  -Help        Zobraz\xC3\xAD tuto n\xC3\xA1pov\xC4\x9B" "du\n"
            "  -Minimized   Minimalizuje aplikaci\n"
            "  -Exit        Ukon\xC4\x8D\xC3\xAD program\n");
}

struct TArgumentsCase {
  TList Arguments;
  TList Values;
};

TEST_F(ParamsTest, TheJoinedArgumentsSplitBackAsTyped) {
  Record("A");
  const std::vector<TArgumentsCase> cases = {
      {{"/opt/my dir/prog", "-Aone"}, {"one"}},
      {{"prog", "-Aone two", "-A", "-A  two  blanks "}, {"one two", "", "  two  blanks "}},
      {{"prog", "", "-Ax"}, {"x"}},
      {{"prog", "-A\ttab", "-A=é", "-A\xff\xfe"}, {"\ttab", "é", "\xff\xfe"}},
      {{"prog", "-A\"quoted\""}, {"quoted"}},
      // A double quote and a blank in one argument cannot be carried.
      {{"prog", "-A\"x\" y"}, {"x"}},
  };
  for (const TArgumentsCase& c : cases) {
    Calls.clear();
    Ignores.clear();
    ReadCommandLine(CommandLineText(c.Arguments));
    TList values;
    for (const std::string& call : Calls) values.push_back(call.substr(2));
    EXPECT_EQ(values, c.Values) << CommandLineText(c.Arguments);
  }
  EXPECT_EQ(CommandLineText(TList{"/opt/my dir/prog", "", "-Aa b", "x"}), "\"/opt/my dir/prog\" \"\" \"-Aa b\" x");
}

TEST_F(ParamsTest, BadInputOnlyWarns) {
  RegisterShell();
  const std::string huge(1 << 20, 'z');
  const std::string bytes = "\xff\xfe\x80\xc3";
  ReadCommandLine("prog -" + huge + " " + bytes + " \"" + huge + " - / -Exit");
  EXPECT_EQ(Messages(), (TList{"Illegal '" + huge + "' command line parameter.",
                               "Illegal '" + bytes + "' command line parameter.",
                               "Illegal '" + huge + " - / -Exit' command line parameter."}));
  EXPECT_TRUE(Calls.empty());
}
}  // namespace
