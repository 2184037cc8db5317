// What scene content may name of the UI module.
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

// The enum tables pair the text that content writes with the C++ value it selects. The text is
// typed out separately from the enumerator, so renaming an enumerator in C++ leaves existing
// content readable as long as the string here stays as it is.
TAPLAND_REGISTER_ENUM(engine::RenderMode,
                      {{"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                       {"ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera},
                       {"WorldSpace", engine::RenderMode::WorldSpace}});
TAPLAND_REGISTER_ENUM(engine::ScaleMode,
                      {{"ConstantPixelSize", engine::ScaleMode::ConstantPixelSize},
                       {"ScaleWithScreenSize", engine::ScaleMode::ScaleWithScreenSize}});
// MatchWidthOrHeight with a capital M is a value of this enum, while matchWidthOrHeight with a
// small m is a field of CanvasScaler below. The two strings differ only in case, so keep the case
// exact when editing either.
TAPLAND_REGISTER_ENUM(engine::ScreenMatchMode,
                      {{"MatchWidthOrHeight", engine::ScreenMatchMode::MatchWidthOrHeight},
                       {"Expand", engine::ScreenMatchMode::Expand},
                       {"Shrink", engine::ScreenMatchMode::Shrink}});
// The names put the vertical word first and the horizontal one second, so text in the bottom right
// corner is LowerRight.
TAPLAND_REGISTER_ENUM(engine::TextAnchor, {{"UpperLeft", engine::TextAnchor::UpperLeft},
                                           {"UpperCenter", engine::TextAnchor::UpperCenter},
                                           {"UpperRight", engine::TextAnchor::UpperRight},
                                           {"MiddleLeft", engine::TextAnchor::MiddleLeft},
                                           {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                                           {"MiddleRight", engine::TextAnchor::MiddleRight},
                                           {"LowerLeft", engine::TextAnchor::LowerLeft},
                                           {"LowerCenter", engine::TextAnchor::LowerCenter},
                                           {"LowerRight", engine::TextAnchor::LowerRight}});
TAPLAND_REGISTER_ENUM(engine::HorizontalWrapMode,
                      {{"Wrap", engine::HorizontalWrapMode::Wrap},
                       {"Overflow", engine::HorizontalWrapMode::Overflow}});
// Overflow also stands in the HorizontalWrapMode table. Each enum has its own table, so the same
// text can stand for a value of either type without a clash.
TAPLAND_REGISTER_ENUM(engine::VerticalWrapMode, {{"Truncate", engine::VerticalWrapMode::Truncate},
                                                 {"Overflow", engine::VerticalWrapMode::Overflow}});
TAPLAND_REGISTER_ENUM(engine::SelectableTransition,
                      {{"None", engine::SelectableTransition::None},
                       {"ColorTint", engine::SelectableTransition::ColorTint}});
TAPLAND_REGISTER_ENUM(engine::MovementType, {{"Unrestricted", engine::MovementType::Unrestricted},
                                             {"Elastic", engine::MovementType::Elastic},
                                             {"Clamped", engine::MovementType::Clamped}});

// The members end in an underscore but are published without it, so the content names differ from
// the C++ ones. They are bound as plain member pointers, which means a value stored through them
// goes straight into the member and runs no setter.
TAPLAND_REGISTER(engine::RectTransform, "RectTransform") {
    reg.base<engine::Component>()
        .field("anchorMin", &engine::RectTransform::anchorMin_)
        .field("anchorMax", &engine::RectTransform::anchorMax_)
        .field("pivot", &engine::RectTransform::pivot_)
        .field("anchoredPosition", &engine::RectTransform::anchoredPosition_)
        .field("sizeDelta", &engine::RectTransform::sizeDelta_);
}

TAPLAND_REGISTER(engine::Canvas, "Canvas") {
    reg.base<engine::Component>()
        .field("renderMode", &engine::Canvas::renderMode)
        .field("worldCamera", &engine::Canvas::worldCamera)
        .field("planeDistance", &engine::Canvas::planeDistance)
        .field("sortingLayerName", &engine::Canvas::sortingLayerName)
        .field("sortingOrder", &engine::Canvas::sortingOrder);
}

// The scaler is a component of its own with its own entry, so its settings are named under
// CanvasScaler and not among the fields of Canvas.
TAPLAND_REGISTER(engine::CanvasScaler, "CanvasScaler") {
    reg.base<engine::Component>()
        .field("uiScaleMode", &engine::CanvasScaler::uiScaleMode)
        .field("scaleFactor", &engine::CanvasScaler::scaleFactor)
        .field("referenceResolution", &engine::CanvasScaler::referenceResolution)
        .field("screenMatchMode", &engine::CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
}

// Image and Text name this type as their base. A field added here therefore belongs to both, and
// should not be listed again in their entries.
TAPLAND_REGISTER(engine::Graphic, "Graphic") {
    reg.base<engine::Component>()
        .field("color", &engine::Graphic::color)
        .field("raycastTarget", &engine::Graphic::raycastTarget);
}

// The base is Graphic and not Component, which is how color and raycastTarget come to an Image
// without being repeated. Changing the base to Component would cut that link.
TAPLAND_REGISTER(engine::Image, "Image") {
    reg.base<engine::Graphic>()
        .field("sprite", &engine::Image::sprite)
        .field("preserveAspect", &engine::Image::preserveAspect);
}

// Like Image, this hangs under Graphic, so the text's own colour is the inherited color field, and
// only the outline has a colour listed here.
TAPLAND_REGISTER(engine::Text, "Text") {
    reg.base<engine::Graphic>()
        .field("text", &engine::Text::text)
        .field("font", &engine::Text::font)
        .field("fontSize", &engine::Text::fontSize)
        .field("alignment", &engine::Text::alignment)
        .field("horizontalOverflow", &engine::Text::horizontalOverflow)
        .field("verticalOverflow", &engine::Text::verticalOverflow)
        .field("lineSpacing", &engine::Text::lineSpacing)
        .field("outlineWidth", &engine::Text::outlineWidth)
        .field("outlineColor", &engine::Text::outlineColor);
}

// There is nothing to set, but the entry is still needed to make the type known by name and to tie
// it to Component.
TAPLAND_REGISTER(engine::RectMask2D, "RectMask2D") {
    reg.base<engine::Component>();
}

// This is registered as a record and has no base link, unlike the component entries around it. It
// is a plain group of values and not something that takes Component as its base.
TAPLAND_REGISTER_RECORD(engine::ColorBlock, "ColorBlock") {
    reg.field("normalColor", &engine::ColorBlock::normalColor)
        .field("highlightedColor", &engine::ColorBlock::highlightedColor)
        .field("pressedColor", &engine::ColorBlock::pressedColor)
        .field("disabledColor", &engine::ColorBlock::disabledColor)
        .field("colorMultiplier", &engine::ColorBlock::colorMultiplier)
        .field("fadeDuration", &engine::ColorBlock::fadeDuration);
}

// The interactable state can be reached in two ways. The field writes interactable_ directly,
// while the setInteractable method runs the button's own code. Entries made with method are
// published as calls by name, and those made with field as values.
TAPLAND_REGISTER(engine::Button, "Button") {
    reg.base<engine::Component>()
        .field("interactable", &engine::Button::interactable_)
        .field("transition", &engine::Button::transition)
        .field("targetGraphic", &engine::Button::targetGraphic)
        .field("colors", &engine::Button::colors)
        .field("onClick", &engine::Button::onClick)
        .method("press", &engine::Button::press)
        .method("setInteractable", &engine::Button::setInteractable);
}

// The fields are settings held by the component, while stopMovement is an action, so it is
// published as a method and has no stored value.
TAPLAND_REGISTER(engine::ScrollRect, "ScrollRect") {
    reg.base<engine::Component>()
        .field("content", &engine::ScrollRect::content)
        .field("horizontal", &engine::ScrollRect::horizontal)
        .field("vertical", &engine::ScrollRect::vertical)
        .field("movementType", &engine::ScrollRect::movementType)
        .field("elasticity", &engine::ScrollRect::elasticity)
        .field("inertia", &engine::ScrollRect::inertia)
        .field("decelerationRate", &engine::ScrollRect::decelerationRate)
        .field("viewport", &engine::ScrollRect::viewport)
        .method("stopMovement", &engine::ScrollRect::stopMovement);
}

TAPLAND_REGISTER(engine::Physics2DRaycaster, "Physics2DRaycaster") {
    reg.base<engine::Component>().field("eventMask", &engine::Physics2DRaycaster::eventMask);
}
