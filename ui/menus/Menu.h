// A screen that opens and closes in a menu group: open exactly while its object is active.
// Opening a main menu replaces the other main menus; overlay menus stay under and over them.
// Screens derive from it and override OnOpen/OnClose.
#pragma once

#include "foundation/extensions/Optional.h"
#include "ui/menus/Groups.h"

namespace engine::ui {
class RectTransform;
}

namespace quorvel::Runtime::UI {

enum class MenuType { Overlay = 0, Main = 1 };

class Menu : public GroupItemBase<Menu> {
public:
    using GroupItemBase<Menu>::Open;
    using GroupItemBase<Menu>::Close;

    bool opened() const;
    bool IsOpened() const override { return opened(); }
    MenuType Type() const { return _type; }

    bool Open(const std::vector<engine::Ref<Menu>>& others) override;
    bool Close(const std::vector<engine::Ref<Menu>>& others) override;
    bool OpenInternal() override;
    bool CloseInternal() override;

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    QUORVEL_REFLECTED
    void SetSharedContent(bool active);

    MenuType _type = MenuType::Main;
    std::vector<engine::Ref<engine::ui::RectTransform>> _sharedContent;
};

class MenuGroup : public GroupBase<Menu> {
public:
    void Start() override;

private:
    QUORVEL_REFLECTED
    bool _closeAllAtStart = true;
    quorvel::Extensions::Optional<engine::Ref<Menu>> _openAtStart;
};

} // namespace quorvel::Runtime::UI
