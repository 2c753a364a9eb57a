// Loading GamePlay's models: every glTF model that the GamePlay scene and the store's templates
// name, read as the game reads them (Model::LoadFile: tinygltf's parse, the images through the
// game's PNG reader, the checks, the mirroring into the engine's space, the meshes and the
// materials), against tinygltf's own load of the same files with the same PNG reader as its
// image hook. The two run in alternating rounds; the figure is the median of the paired ratios
// (target 1.5). Nothing is cached between iterations: each one reads the files from disk (the
// page cache keeps them warm for both sides alike).
//     taskset -c 0 build/release/bench/bench_model_load
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/paired_ratio.h"
#include "platform/render/Model.h"
#include "platform/io/PngFile.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = CORNER_DEFAULT_ASSETS;
std::vector<std::string> g_models;
size_t g_triangles = 0;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The models named by the GamePlay scene and by the templates it clones.
std::vector<std::string> gamePlayModels() {
    std::set<std::string> names;
    const std::regex ref("asset:(models/[A-Za-z0-9_]+\\.gltf)");
    std::vector<fs::path> files{fs::path(kAssets) / "scenes/GamePlay.json"};
    for (const auto& e : fs::directory_iterator(fs::path(kAssets) / "templates"))
        files.push_back(e.path());
    for (const auto& f : files) {
        const std::string text = slurp(f);
        for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return {names.begin(), names.end()};
}

bool decodeImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    engine::RgbaImage decoded;
    std::string error;
    if (!engine::DecodePng(bytes, static_cast<size_t>(size), image->uri, decoded, error,
                           engine::PngRows::BottomFirst)) {
        if (err) *err += error;
        return false;
    }
    image->width = decoded.width;
    image->height = decoded.height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.rgba);
    return true;
}

void BM_GamePlayModelsAsTheGameLoadsThem(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& m : g_models) {
            std::string error;
            auto model = engine::Model::LoadFile(kAssets + "/" + m, kAssets, error);
            if (!model) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(model);
        }
    }
}
BENCHMARK(BM_GamePlayModelsAsTheGameLoadsThem)->Unit(benchmark::kMillisecond);

void BM_GamePlayModelsTinygltfAlone(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& m : g_models) {
            tinygltf::TinyGLTF loader;
            loader.SetImageLoader(decodeImage, nullptr);
            tinygltf::Model model;
            std::string error, warning;
            if (!loader.LoadASCIIFromFile(&model, &error, &warning, kAssets + "/" + m))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(model);
        }
    }
}
BENCHMARK(BM_GamePlayModelsTinygltfAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 11);
    benchmark::Initialize(&argc, argv);
    g_models = gamePlayModels();
    for (const auto& m : g_models) {
        std::string error;
        auto model = engine::Model::LoadFile(kAssets + "/" + m, kAssets, error);
        if (!model) {
            std::fprintf(stderr, "%s: %s\n", m.c_str(), error.c_str());
            return 1;
        }
        for (const auto& mesh : model->data().meshes) g_triangles += mesh->triangles.size() / 3;
    }
    std::printf("GamePlay names %zu models (%zu triangles in their meshes)\n", g_models.size(),
                g_triangles);
    const auto p = corner::bench::RunPairedBenchmarks(rounds, "BM_GamePlayModelsAsTheGameLoadsThem",
                                                      "BM_GamePlayModelsTinygltfAlone");
    corner::bench::PrintPaired("GamePlay models as the game loads them",
                               "tinygltf's own load of the same files", p, 1.5, "ms");
    return p.rounds > 0 && p.ratio <= 1.5 ? 0 : 1;
}
