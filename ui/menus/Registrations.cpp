// Content registration of the group templates' instantiations for menus and tabs.
#include "ui/menus/Menu.h"
#include "ui/menus/Tab.h"

#include "engine/core/Reflection.h"

namespace UI = quorvel::Runtime::UI;

// Each instantiation of a template is a separate class, so each one needs its own registration.
// RegisterFields is called on that same instantiation and receives the type opened by the macro,
// under a name without the namespace.
QUORVEL_TYPE_NAMED(UI::GroupBase<UI::Menu>, "GroupBase<Menu>") {
    UI::GroupBase<UI::Menu>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(UI::GroupItemBase<UI::Menu>, "GroupItemBase<Menu>") {
    UI::GroupItemBase<UI::Menu>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(UI::GroupBase<UI::Tab>, "GroupBase<Tab>") {
    UI::GroupBase<UI::Tab>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(UI::GroupItemBase<UI::Tab>, "GroupItemBase<Tab>") {
    UI::GroupItemBase<UI::Tab>::RegisterFields(type);
}
