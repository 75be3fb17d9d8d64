// Something that joins its event sources when its owner is enabled and leaves them when disabled.
#pragma once

namespace quorvel::Runtime {

class IEventBindable {
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;

protected:
    ~IEventBindable() = default;
};

} // namespace quorvel::Runtime
