#pragma once
// The parental gate: three number words in the current language ("seven, two, five") and
// a keypad 1..9. Pressing those digits in order runs the unlock action and closes the
// gate; three wrong presses close it with the close action. Registered seven-digit secret
// codes run actions of their own (no code is registered by the game). Keys count only
// while the gate is open. Key k (0..8) is the digit k + 1.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "prelude.h"

namespace Model {

class SecretAction {
  public:
    using SecretActionCallback = std::function<void()>;
    static constexpr int SECRET_CODE_LENGTH = 7;
    std::array<int, SECRET_CODE_LENGTH> secretCode{};
    SecretActionCallback secretActionCallback;
};

class ParentalControl : public Component {
  public:
    using ParentalControlCallback = std::function<void()>;
    static constexpr const char* COLOR_PRESSED = "#FFD83A";
    static constexpr const char* COLOR_NORMAL = "#FFFFFF";

    ParentalControlCallback onUnlockControlCallback;
    ParentalControlCallback onCloseControlCallback;
    std::vector<int> pass;
    std::vector<SecretAction> secretActions;
    // Keys 0..8 shuffled; the first three are the answer.
    std::vector<int> passBlockPanel;
    std::int16_t indexNumberPass = 0;
    std::int16_t blockPanelAttemps = 3;
    bool LockAction = false;
    std::vector<Ref<engine::Text>> modalLockPassTexts;
    Ref<engine::AudioSource> audioSource;
    bool modalIsOpen = false;
    bool waitToSecretKey = false;

    void openUnlockPanel();
    void pressKeyUnlockPanel(int key);
    void closeUnlockPanel();
    void addCompleteCallback(ParentalControlCallback cb) {
        onUnlockControlCallback = std::move(cb);
    }
    void addCloseCallback(ParentalControlCallback cb) { onCloseControlCallback = std::move(cb); }
    void addSecretAction(SecretAction action) { secretActions.push_back(std::move(action)); }

    void awake() override;

  private:
    void paintWords(std::size_t pressed);
};

}  // namespace Model
