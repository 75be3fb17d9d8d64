/*
 * Opens a tab by first closing the other tabs it is given, with _opened deciding whether a call
 * changes anything. Each change sets the flag, raises the tab's event and only then opens or
 * closes its menu.
 */
#include "ui/menus/Tab.h"

namespace quorvel::Runtime::UI {

bool Tab::Open(const std::vector<engine::Ref<Tab>>& others) {
    if (_opened) return false;
    for (size_t i = 0; i < others.size(); ++i)
        if (Tab* other = others[i].Get(); other && other != this) other->CloseInternal();
    return OpenInternal();
}

bool Tab::Close(const std::vector<engine::Ref<Tab>>&) {
    return CloseInternal();
}

bool Tab::OpenInternal() {
    _opened = true;
    _onOpen.Invoke();
    if (Menu* menu = _menu.Get()) menu->Open();
    return true;
}

bool Tab::CloseInternal() {
    if (!_opened) return false;
    _opened = false;
    _onClose.Invoke();
    if (Menu* menu = _menu.Get()) menu->Close();
    return true;
}

void Tab::OnPointerClick(engine::ui::PointerEventData&) {
    Open();
}

void TabGroup::Start() {
    // A tab's _opened defaults to true, and Open returns false while it is set, so the closing has
    // to come before the start tab is opened.
    CloseAllItems();
    if (Tab* tab = _openAtStart.Get()) tab->Open();
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::Tab, "Tab") {
    type.Base<UI::GroupItemBase<UI::Tab>>().Field<&UI::Tab::_menu>("_menu").Field<&UI::Tab::_opened>(
        "_opened");
}
QUORVEL_TYPE_NAMED(UI::TabGroup, "TabGroup") {
    type.Base<UI::GroupBase<UI::Tab>>().Field<&UI::TabGroup::_openAtStart>("_openAtStart");
}
