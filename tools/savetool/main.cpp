// savetool: inspect and repair save files. "dump FILE" prints the object graph as JSON,
// "encode JSON FILE" writes such JSON back as a save file.
#include "tools/savetool/GraphJson.h"

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE = "usage: savetool dump FILE\n"
                              "       savetool encode JSON FILE\n";

// Binary mode matters for both commands: a text-mode read could translate line ends and change the
// save's bytes. The stream-buffer iterators copy whitespace too, and an empty file reads as
// success with an empty string.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Fail(const std::string& path, const std::string& what) {
    std::cerr << "savetool: " << path << ": " << what << "\n";
    return 1;
}

} // namespace

// Exits with 0 on success, 1 when a named file cannot be read, converted or written, and 2 when
// the arguments fit neither command.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "dump") {
        std::string bytes;
        if (!ReadAll(args[1], bytes)) return Fail(args[1], "cannot read the file");
        try {
            // The whole JSON text is built before the first byte is printed, so a damaged save
            // gives an error and no partial output.
            std::cout << savetool::DumpJson(engine::nrbf::Reader().Read(bytes));
        } catch (const engine::nrbf::FormatError& e) {
            return Fail(args[1], e.what());
        } catch (const engine::nrbf::GraphError& e) {
            return Fail(args[1], e.what());
        }
        return 0;
    }
    if (args.size() == 3 && args[0] == "encode") {
        std::string json;
        if (!ReadAll(args[1], json)) return Fail(args[1], "cannot read the file");
        std::vector<std::uint8_t> bytes;
        try {
            bytes = engine::nrbf::Writer().Write(savetool::ParseJson(json));
        } catch (const engine::nrbf::GraphError& e) {
            return Fail(args[1], e.what());
        }
        // Opened only once the conversion has succeeded, because truncating earlier would wipe an
        // existing save when the JSON is bad.
        std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors while they can still be reported; a failed open is
        // caught by the same test.
        if (!out.flush()) return Fail(args[2], "cannot write the file");
        return 0;
    }
    std::cerr << USAGE;
    return 2;
}
