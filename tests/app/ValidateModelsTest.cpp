// `--validate` checks the models that templates name: the same folder passes with the model in
// place and fails, naming the template and the model, without it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process on a scratch copy of the test assets, first with a
// template's model in place and then with it removed. The helper returns exit code and output
// together in this struct. The status stays -1 when the process could not be started or did not
// exit by itself.
struct ValidateRun {
    int status = -1;
    std::string output;
};

ValidateRun validate(const fs::path& assets) {
    ValidateRun r;
    // The pipe carries only standard output, so 2>&1 is needed to catch messages written to
    // standard error.
    const std::string cmd = std::string("'") + CORNER_BINARY + "' --validate --assets '" + assets.string() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(ValidateModelsTest, ATemplateNamingAMissingModelFailsValidation) {
    const fs::path src(CORNER_SOURCE_DIR);
    const fs::path dir = fs::temp_directory_path() / ("corner-validate-models-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(src / "tests/assets", dir, fs::copy_options::recursive);
    fs::create_directories(dir / "templates");
    fs::create_directories(dir / "models");
    fs::create_directories(dir / "textures");
    for (const char* f : {"models/MilkCarton.gltf", "models/MilkCarton.bin", "textures/MilkCarton.png"})
        fs::copy_file(src / "assets" / f, dir / f);
    // The temporary stream closes at the end of this statement, so the template is on disk before
    // the program starts.
    std::ofstream(dir / "templates/CartonOnShelf.json")
        << R"({"template":"CartonOnShelf","object":{"name":"CartonOnShelf","components":[)"
        << R"({"type":"ModelRenderer","model":"asset:models/MilkCarton.gltf"}]}})";

    const ValidateRun good = validate(dir);
    EXPECT_EQ(good.status, 0) << good.output;

    // Only the model goes; the template and the other files stay, so nothing else differs between
    // the two runs.
    fs::remove(dir / "models/MilkCarton.gltf");
    const ValidateRun bad = validate(dir);
    EXPECT_NE(bad.status, 0) << bad.output;
    EXPECT_NE(bad.output.find("CartonOnShelf"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("models/MilkCarton.gltf"), std::string::npos) << bad.output;
    fs::remove_all(dir);
}

} // namespace
