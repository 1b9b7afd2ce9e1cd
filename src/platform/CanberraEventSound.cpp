/*
 * Plays desktop event sounds through libcanberra behind the TEventSound interface, creating the
 * context on the first Play and reusing it afterwards.
 */
#include "platform/CanberraEventSound.h"

#include <canberra.h>

#include <cstdint>

namespace {
// One sound at a time: each play and each stop concern this id.
constexpr std::uint32_t SoundId = 1;

class TCanberraEventSound : public TEventSound {
 public:
  ~TCanberraEventSound() override {
    if (Context) ca_context_destroy(Context);
  }

  std::string Play(const std::string& EventId) override {
    if (!Context) {
      const int error = ca_context_create(&Context);
      if (error != CA_SUCCESS) {
        // Reset so that the next Play tries again to create the context.
        Context = nullptr;
        return ca_strerror(error);
      }
      ca_context_change_props(Context, CA_PROP_APPLICATION_NAME, TL_PRODUCT_NAME, CA_PROP_APPLICATION_ID,
                              TL_INTERNAL_NAME, nullptr);
    }
    const int error = ca_context_play(Context, SoundId, CA_PROP_EVENT_ID, EventId.c_str(), nullptr);
    // An empty string means success; otherwise the library's error text is returned.
    return error == CA_SUCCESS ? "" : ca_strerror(error);
  }

  void Stop() override {
    // Before a context exists there is nothing to cancel, so the call does nothing.
    if (Context) ca_context_cancel(Context, SoundId);
  }

 private:
  ca_context* Context = nullptr;
};
}  // namespace

std::unique_ptr<TEventSound> NewCanberraEventSound() { return std::make_unique<TCanberraEventSound>(); }
