// Names a type the way a stream does: its library's display name (empty for the system library)
// and its full type name. The registry and the binder speak in these.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace engine::nrbf {

struct TypeKey {
    std::string library;
    std::string typeName;

    friend auto operator<=>(const TypeKey&, const TypeKey&) = default;
};

// The game's libraries carry version 0.0.0.0, neutral culture and no public key token:
// "Name, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string LibraryDisplayName(std::string_view name);

} // namespace engine::nrbf
