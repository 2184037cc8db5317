#pragma once
// The parents' corner of the main menu: a small grown-ups button opens the parental gate;
// behind it, music on/off (the music manager's setting), the language (English/Spanish,
// labels change at once) and a short "about" with the game's version. While the gate or
// the corner is open the menu's icons take no touches (they take touches through UI), so
// a press on the panel never opens a game.
#include <vector>

#include "Model/multilanguage.h"
#include "Model/parental_control.h"
#include "engine/ui/graphic.h"
#include "input/touch_game_object.h"
#include "prelude.h"

class ParentsCorner : public Component {
  public:
    Ref<Model::ParentalControl> gate;
    Ref<GameObject> panel;
    Ref<GameObject> about;
    Ref<Model::MultilanguageText> musicLabel;
    Ref<engine::Text> versionLabel;

    // The grown-ups button.
    void open();
    void closePanel();
    void toggleMusic();
    void setEnglish();
    void setSpanish();
    void showAbout();
    void hideAbout();
    bool isOpen() const { return blocking_; }

    void awake() override;
    void onDestroy() override;

  private:
    void blockMenu(bool block);
    void refreshMusicLabel();
    void setLanguage(int lang);
    void unlocked();
    void refused();
    std::vector<Ref<TouchGameObject>> blocked_;
    bool blocking_ = false;
};
