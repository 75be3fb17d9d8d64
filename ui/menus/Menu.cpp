/*
 * Shows and hides screens by switching their objects active, with that flag as the sole record of
 * being open. A request passes through the group to Open, which settles what happens to the other
 * menus, and then to OpenInternal or CloseInternal, which switch the object and its shared content
 * before running the callbacks.
 */
#include "ui/menus/Menu.h"

#include "engine/ui/RectTransform.h"

namespace quorvel::Runtime::UI {

bool Menu::opened() const {
    return gameObject().ActiveSelf();
}

bool Menu::Open(const std::vector<engine::Ref<Menu>>& others) {
    if (opened()) return false;
    // The others must close first: closing switches off their shared content, and OpenInternal
    // then switches back on whatever this menu shares with them.
    if (_type == MenuType::Main)
        for (size_t i = 0; i < others.size(); ++i)
            if (Menu* other = others[i].Get(); other && other != this && other->_type != MenuType::Overlay)
                other->CloseInternal();
    transform().SetAsLastSibling();
    return OpenInternal();
}

bool Menu::Close(const std::vector<engine::Ref<Menu>>&) {
    return CloseInternal();
}

void Menu::SetSharedContent(bool active) {
    for (size_t i = 0; i < _sharedContent.size(); ++i)
        if (engine::ui::RectTransform* shared = _sharedContent[i].Get())
            shared->gameObject().SetActive(active);
}

bool Menu::OpenInternal() {
    // Checked again because a menu without a group gets here directly.
    if (opened()) return false;
    gameObject().SetActive(true);
    SetSharedContent(true);
    OnOpen();
    _onOpen.Invoke();
    return true;
}

bool Menu::CloseInternal() {
    if (!opened()) return false;
    gameObject().SetActive(false);
    SetSharedContent(false);
    OnClose();
    _onClose.Invoke();
    return true;
}

void MenuGroup::Start() {
    // Closing comes first, or it would shut the start menu too.
    if (_closeAllAtStart) CloseAllItems();
    if (_openAtStart.enabled)
        if (Menu* menu = _openAtStart.value.Get()) menu->Open();
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_ENUM(UI::MenuType, {{"Overlay", 0}, {"Main", 1}});
QUORVEL_TYPE_NAMED(UI::Menu, "Menu") {
    type.Base<UI::GroupItemBase<UI::Menu>>()
        .Field<&UI::Menu::_type>("_type")
        .Field<&UI::Menu::_sharedContent>("_sharedContent");
}
QUORVEL_TYPE_NAMED(UI::MenuGroup, "MenuGroup") {
    type.Base<UI::GroupBase<UI::Menu>>()
        .Field<&UI::MenuGroup::_closeAllAtStart>("_closeAllAtStart")
        .Field<&UI::MenuGroup::_openAtStart>("_openAtStart");
}
