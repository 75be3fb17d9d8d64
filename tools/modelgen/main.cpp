// modelgen [FOLDER]: writes every model of the catalogue as FOLDER/<Name>.gltf with the content
// asset FOLDER/<Name>.asset.json that names it (default: the content's models folder). The same
// program always writes the same bytes, so the shipped files are checked against it.
#include "Catalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::printf("usage: modelgen [FOLDER]\n");
        return argc == 2 ? 0 : 2;
    }
    std::filesystem::path out = argc == 2 ? argv[1] : std::string(QUORVEL_CONTENT_DIR) + "/models";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0;
    for (const auto& model : modelgen::Catalogue()) {
        std::ofstream gltf(out / (model.name + ".gltf"), std::ios::binary);
        gltf << modelgen::WriteGltf(model);
        std::ofstream asset(out / (model.name + ".asset.json"), std::ios::binary);
        asset << "{\"type\": \"Mesh\", \"fields\": {\"_file\": \"models/" << model.name << ".gltf\"}}\n";
        if (!gltf || !asset) {
            std::fprintf(stderr, "modelgen: cannot write %s\n", (out / model.name).string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("modelgen: %d models in %s\n", written, out.string().c_str());
    return 0;
}
