// levelpack: checks level texts with the game's own reader and validator
// and packs them, in file-name order, into the data container.
//
//   levelpack [--check] [-o OUTPUT] SOURCE...
//
// A SOURCE is a level text or a folder whose *.lvl files are taken in
// file-name order. --check also holds every level to what a shipped level
// needs (each colour's flags numbered 1 to n), prints every parsed level
// and drives its cars over the shipped and the solved layout (RouteCheck). Exit status: 0 when every level is sound (and the container
// written), 1 when a level is refused or cannot be read, 2 for a usage
// error, a folder that cannot be listed or a container that cannot be
// written.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelPrint.h"
#include "PackWriter.h"
#include "RouteCheck.h"
#include "calvost/level/ALevelTable.h"
#include "calvost/level/ALevelText.h"
#include "vqtools/Container.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    bool bCheck = false;
    std::string sOutput;
    std::vector<std::string> sources;
};

bool ParseArgs(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            options->bCheck = true;
        else if (arg == "-o" && i + 1 < argc)
            options->sOutput = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            options->sources.push_back(arg);
        else
            return false;
    }
    return !options->sources.empty() && (options->bCheck || !options->sOutput.empty());
}

// The level files of the sources: folders give their *.lvl files sorted by
// name, so the file name sets a level's place in the container.
bool CollectFiles(const std::vector<std::string>& sources, std::vector<std::string>* files)
{
    for (const std::string& source : sources) {
        std::error_code ec;
        if (!fs::is_directory(source, ec)) {
            files->push_back(source);
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(source, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".lvl")
                found.push_back(entry.path().string());
        if (ec) {
            std::cerr << "levelpack: cannot list " << source << '\n';
            return false;
        }
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            return fs::path(a).filename() < fs::path(b).filename();
        });
        files->insert(files->end(), found.begin(), found.end());
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string* bytes)
{
    try {
        const vqtools::Bytes read = vqtools::ReadWholeFile(path);
        bytes->assign(read.begin(), read.end());
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

// Reads and checks one level as level `index`; its text in *bytes.
bool CheckLevel(ALevelTable& table, const std::string& file, int index, LevelCheckMode mode, std::string* bytes)
{
    if (!ReadWhole(file, bytes)) {
        std::cerr << file << ": cannot be read\n";
        return false;
    }
    if (long(bytes->size()) > ALevelText::kMaxSize) {
        std::cerr << file << ": larger than " << ALevelText::kMaxSize << " bytes\n";
        return false;
    }
    ALevelText text(*bytes);
    if (table.ReadLevel(text, index, mode) != 0) {
        char message[512];
        table.GetFault().Format(message, sizeof message, file.c_str(), index);
        std::cerr << message << '\n';
        return false;
    }
    return true;
}

// The route check's faults, each line named by its file and level.
bool RoutesSound(const LevelRecord& record, const std::string& file, int index, const std::string& text)
{
    std::ostringstream faults;
    const bool sound = levelpack::CheckRoutes(record, text, std::cout, faults);
    std::istringstream lines(faults.str());
    for (std::string line; std::getline(lines, line);)
        std::cerr << file << ": level " << index << ": " << line << '\n';
    return sound;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArgs(argc, argv, &options)) {
        std::cerr << "usage: levelpack [--check] [-o OUTPUT] SOURCE...\n";
        return 2;
    }
    std::vector<std::string> files;
    if (!CollectFiles(options.sources, &files))
        return 2;
    if (files.empty() || int(files.size()) > ALevelTable::kMaxLevels) {
        std::cerr << "levelpack: " << files.size() << " levels; a container holds 1 to "
                  << ALevelTable::kMaxLevels << '\n';
        return 1;
    }

    auto table = std::make_unique<ALevelTable>();
    std::vector<std::string> texts{std::to_string(files.size()) + "\n"};
    bool sound = true;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string bytes;
        if (!CheckLevel(*table, files[i], int(i), options.bCheck ? CHECK_SHIPPED : CHECK_PLAYABLE, &bytes)) {
            sound = false;
            continue;
        }
        if (options.bCheck) {
            std::cout << files[i] << ": level " << i << '\n';
            levelpack::PrintLevel(std::cout, table->GetRecord(int(i)));
            if (!RoutesSound(table->GetRecord(int(i)), files[i], int(i), bytes))
                sound = false;
        }
        texts.push_back(std::move(bytes));
    }
    if (!sound)
        return 1;
    if (options.sOutput.empty())
        return 0;
    std::string error;
    if (!levelpack::WriteDataContainer(options.sOutput, texts, &error)) {
        std::cerr << "levelpack: " << error << '\n';
        return 2;
    }
    return 0;
}
