// Tabs: a click opens the tab and closes the others of its group; each tab opens and closes
// the menu it shows.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "ui/menus/Menu.h"

namespace quorvel::Runtime::UI {

class Tab : public GroupItemBase<Tab>, public engine::ui::IPointerClickHandler {
public:
    using GroupItemBase<Tab>::Open;
    using GroupItemBase<Tab>::Close;

    bool opened() const { return _opened; }
    bool IsOpened() const override { return _opened; }

    bool Open(const std::vector<engine::Ref<Tab>>& others) override;
    bool Close(const std::vector<engine::Ref<Tab>>& others) override;
    bool OpenInternal() override;
    bool CloseInternal() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Menu> _menu;
    bool _opened = true;
};

class TabGroup : public GroupBase<Tab> {
public:
    void Start() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<Tab> _openAtStart;
};

} // namespace quorvel::Runtime::UI
