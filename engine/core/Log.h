// The engine log: information, warning and error lines with an optional context object,
// written to every attached sink (the console by default; tests attach a capture). Debug lines
// reach every sink too, but the console shows them only when asked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error, Debug };

struct LogLine {
    LogLevel level;
    std::string message;
    std::string context; // name of the context object, empty when none
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Debug(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Sinks are not owned; a sink removes itself before it dies.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // The console sink is attached at start; quiet runs and tests may detach it.
    static void SetConsoleEnabled(bool enabled);
    // Off by default: debug lines stay out of the console.
    static void SetConsoleDebug(bool shown);
};

// Records every line written while it lives; tests assert on the exact texts.
class LogCapture : public LogSink {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogLine& line) override;
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    size_t Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    bool _silenced;
};

} // namespace engine
