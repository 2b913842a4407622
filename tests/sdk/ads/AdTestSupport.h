// Shared by the ad policy tests: a configuration source held in memory, and a resource tree of
// its own for the local defaults.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"
#include "sdk/ads/RemoteConfigProvider.h"

namespace adtest {

// Values in memory; ready when told. readyAfterCalls > 0 makes it ready at that Ready() call.
class MemorySource : public Lumo::RemoteConfigProvider {
public:
    // The mode stays fixed for the object's life, while values and readiness can change later
    // through Set and SetReady. Ready by default, so only tests about waiting need to pass false.
    explicit MemorySource(Lumo::RemoteMode mode, std::map<std::string, std::string> values = {},
                          bool ready = true)
        : mode_(mode), values_(std::move(values)), ready_(ready) {}

    void Init() override { ++inits; }
    bool Ready() override { return ready_; }
    // A missing key and a key stored with an empty value both give an empty string, so callers
    // cannot tell them apart.
    std::string GetValue(const std::string& key) override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    Lumo::RemoteMode GetMode() override { return mode_; }
    double DoubleValue(const std::string& key) override {
        if (throwOnTyped) throw std::runtime_error("typed read broke");
        // A missing key reaches std::stod as an empty string, which throws std::invalid_argument.
        // Trailing text is ignored: "2.5x" gives 2.5.
        return std::stod(GetValue(key));
    }
    bool BoolValue(const std::string& key) override {
        if (throwOnTyped) throw std::runtime_error("typed read broke");
        // Only the exact text "true" counts; "True", "1" and a missing key all read as false.
        return GetValue(key) == "true";
    }
    std::string StringValue(const std::string& key) override {
        if (throwOnTyped) throw std::runtime_error("typed read broke");
        return GetValue(key);
    }

    void SetReady(bool ready) { ready_ = ready; }
    void Set(const std::string& key, const std::string& value) { values_[key] = value; }

    int inits = 0;
    // Makes the three typed reads throw, while GetValue keeps answering.
    bool throwOnTyped = false;

private:
    Lumo::RemoteMode mode_;
    std::map<std::string, std::string> values_;
    bool ready_;
};

// A resource tree in a temporary folder, used as the shipped root while alive.
class ResourceTree {
public:
    ResourceTree() {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // trees within one process apart.
        root_ = std::filesystem::temp_directory_path() /
                ("jl_adres_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(root_);
        // The old roots must be read before SetRoots replaces them, because the destructor puts
        // them back. Nested trees therefore have to end in reverse order of creation.
        oldShipped_ = engine::Resources::ShippedRoot();
        oldGenerated_ = engine::Resources::GeneratedRoot();
        engine::Resources::SetRoots(root_.string(), (root_ / "none").string());
        engine::Resources::ClearCache();
    }
    ~ResourceTree() {
        engine::Resources::SetRoots(oldShipped_, oldGenerated_);
        engine::Resources::ClearCache();
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ResourceTree(const ResourceTree&) = delete;
    ResourceTree& operator=(const ResourceTree&) = delete;

    void Write(const std::string& path, const std::string& text) {
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the cache is cleared.
        std::ofstream(file, std::ios::binary) << text;
        engine::Resources::ClearCache();
    }
    std::filesystem::path root() const { return root_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
    std::string oldShipped_, oldGenerated_;
};

}  // namespace adtest
