/*
 * Draws a random three-key answer, shows it as words and judges every key press twice: against the
 * registered secret codes and against the answer. openUnlockPanel has to run first, since it
 * shuffles the keys, resets the progress and attempts, and opens the gate that pressKeyUnlockPanel
 * checks. waitToSecretKey links the two checks: while a code can still be completed, running out
 * of attempts does not close the gate.
 */
#include "Model/parental_control.h"

#include "Helpers/tools.h"
#include "Model/multilanguage.h"
#include "engine/data/registry.h"

namespace Model {

namespace {
// Calling an empty std::function throws, so an unset slot is skipped. The copy keeps the running
// callable alive if the slot is assigned during the call.
void call(const ParentalControl::ParentalControlCallback& slot) {
    if (!slot) return;
    ParentalControl::ParentalControlCallback cb = slot;  // it may replace itself
    cb();
}
}  // namespace

void ParentalControl::awake() {
    passBlockPanel = Helpers::Tools::GenerateConsecutiveNumbers(0, 9);
    if (!audioSource) audioSource = getComponent<engine::AudioSource>();
}

void ParentalControl::paintWords(std::size_t pressed) {
    const Color on = Helpers::Tools::hexToColor(COLOR_PRESSED);
    const Color off = Helpers::Tools::hexToColor(COLOR_NORMAL);
    for (std::size_t i = 0; i < modalLockPassTexts.size(); ++i)
        if (modalLockPassTexts[i]) modalLockPassTexts[i]->color = i < pressed ? on : off;
}

void ParentalControl::openUnlockPanel() {
    gameObject()->setActive(true);
    modalIsOpen = true;
    // Nine entries keep the reads of the first three, here and in pressKeyUnlockPanel, in range.
    if (passBlockPanel.size() != 9)
        passBlockPanel = Helpers::Tools::GenerateConsecutiveNumbers(0, 9);
    Helpers::Tools::ShuffleNumbers(passBlockPanel);
    MultilanguageManager::Init();
    MultilanguageStrings::Init();
    for (std::size_t i = 0; i < 3 && i < modalLockPassTexts.size(); ++i) {
        if (!modalLockPassTexts[i]) continue;
        // The lookup takes the key index, so the digit 7 is asked for as entry 6.
        std::string word = MultilanguageStrings::instance ? MultilanguageStrings::instance->getText(
                                                                "numbers", passBlockPanel[i])
                                                          : std::string();
        modalLockPassTexts[i]->text = word + (i < 2 ? "," : "");
    }
    indexNumberPass = 0;
    blockPanelAttemps = 3;
    paintWords(0);
    pass.clear();
    waitToSecretKey = true;
}

void ParentalControl::pressKeyUnlockPanel(int key) {
    // A press on a closed gate (a key still fading out, a late event) counts for nothing.
    if (!modalIsOpen || key < 0 || key > 8) return;
    // Stored as digits to compare with secretCode, while the answer below is compared with the raw
    // key. A wrong press does not clear `pass`.
    pass.push_back(key + 1);

    if (waitToSecretKey) {
        // Set again only if some code still begins with all the digits so far; after one misfit,
        // codes are ignored until the gate is reopened.
        waitToSecretKey = false;
        const SecretAction* match = nullptr;
        for (const SecretAction& a : secretActions) {
            if (pass.size() > a.secretCode.size()) continue;
            bool prefix = true;
            for (std::size_t i = 0; i < pass.size(); ++i)
                if (a.secretCode[i] != pass[i]) prefix = false;
            if (prefix) {
                match = &a;
                break;
            }
        }
        if (match) {
            waitToSecretKey = true;
            if (pass.size() == static_cast<std::size_t>(SecretAction::SECRET_CODE_LENGTH)) {
                waitToSecretKey = false;
                // Copied because an action that adds to secretActions could move the vector's
                // elements and leave `match` dangling.
                SecretAction::SecretActionCallback cb = match->secretActionCallback;
                if (cb) cb();
            }
        }
    }

    // For the answer 6, 1, 4 the presses 6, 6 fail at the second, and the sequence starts again at
    // 6. Correct presses do not give attempts back.
    if (indexNumberPass < 3 && key == passBlockPanel[static_cast<std::size_t>(indexNumberPass)]) {
        ++indexNumberPass;
        paintWords(static_cast<std::size_t>(indexNumberPass));
        if (indexNumberPass >= 3) {
            call(onUnlockControlCallback);
            gameObject()->setActive(false);
            modalIsOpen = false;
            waitToSecretKey = false;
        }
    } else {
        indexNumberPass = 0;
        paintWords(0);
        --blockPanelAttemps;
        // The count can fall below 0 while a code is being entered, hence <= 0. The gate then
        // closes at the first wrong press that leaves no code pending.
        if (blockPanelAttemps <= 0 && !waitToSecretKey) {
            gameObject()->setActive(false);
            call(onCloseControlCallback);
            modalIsOpen = false;
        }
    }
    if (audioSource && audioSource->gameObject()->activeInHierarchy()) audioSource->play();
}

// Does not deactivate the object itself; clearing modalIsOpen is what makes later key presses
// count for nothing.
void ParentalControl::closeUnlockPanel() {
    call(onCloseControlCallback);
    modalIsOpen = false;
}

}  // namespace Model

TAPLAND_REGISTER(Model::ParentalControl, "ParentalControl") {
    reg.base<engine::Component>()
        .field("modalLockPassTexts", &Model::ParentalControl::modalLockPassTexts)
        .field("audioSource", &Model::ParentalControl::audioSource)
        .field("LockAction", &Model::ParentalControl::LockAction)
        .method("openUnlockPanel", &Model::ParentalControl::openUnlockPanel)
        .method("closeUnlockPanel", &Model::ParentalControl::closeUnlockPanel)
        .method("pressKeyUnlockPanel", &Model::ParentalControl::pressKeyUnlockPanel);
}
