/*
 * Turns each message into a LogLine and hands it to the attached sinks in order, the console first
 * when it is on. Sinks and console settings live in one shared state, made on first use and used
 * without locking. LogCapture is a sink that attaches itself for its lifetime and can silence the
 * console meanwhile.
 */
#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

class ConsoleSink : public LogSink {
public:
    bool showDebug = false;
    void Write(const LogLine& line) override {
        // Indexed by the numeric value of LogLevel, so the order must match the enum: Info,
        // Warning, Error, Debug.
        static constexpr const char* PREFIX[] = {"", "warning: ", "error: ", "debug: "};
        if (line.level == LogLevel::Debug && !showDebug) return;
        FILE* out = line.level == LogLevel::Info ? stdout : stderr;
        if (line.context.empty())
            std::fprintf(out, "%s%s\n", PREFIX[static_cast<int>(line.level)], line.message.c_str());
        else
            std::fprintf(out, "%s%s (%s)\n", PREFIX[static_cast<int>(line.level)], line.message.c_str(),
                         line.context.c_str());
        // Flushed after each line so that output is not left in the buffer if the process crashes.
        std::fflush(out);
    }
};

struct LogState {
    ConsoleSink console;
    // Holds the address of the member above, so a LogState must not be copied or moved.
    std::vector<LogSink*> sinks{&console};
    int consoleDisabled = 0;
};

// Never destroyed, so objects dying at exit may still log.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

} // namespace

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Debug(std::string_view message, const Object* context) {
    Write(LogLevel::Debug, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Stores the context's name rather than a pointer, so a captured line stays readable after the
    // object is gone.
    LogLine line{level, std::string(message), context ? context->Name() : std::string()};
    // A sink may detach itself while writing; walk a copy.
    auto sinks = State().sinks;
    for (LogSink* sink : sinks)
        sink->Write(line);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Removes every entry for the sink, even if it was added twice; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    // Counts nested requests: two silencing captures raise it to 2, and the console returns only
    // when both have ended.
    state.consoleDisabled += enabled ? -1 : 1;
    // An extra enable stops at zero, so it does not cancel a later disable.
    if (state.consoleDisabled < 0) state.consoleDisabled = 0;
    // Removing before inserting keeps the console in the list at most once.
    RemoveSink(&state.console);
    if (state.consoleDisabled == 0) state.sinks.insert(state.sinks.begin(), &state.console);
}

void Log::SetConsoleDebug(bool shown) {
    State().console.showDebug = shown;
}

LogCapture::LogCapture(bool silenceConsole) : _silenced(silenceConsole) {
    if (_silenced) Log::SetConsoleEnabled(false);
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    // Detaches before the lines are destroyed, since the log keeps a plain pointer to this sink.
    Log::RemoveSink(this);
    if (_silenced) Log::SetConsoleEnabled(true);
}

void LogCapture::Write(const LogLine& line) {
    _lines.push_back(line);
}

// Compares the whole text; part of a message does not match.
bool LogCapture::Contains(std::string_view message) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.message == message; });
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.message == message; });
}

size_t LogCapture::Count(LogLevel level) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; });
}

} // namespace engine
