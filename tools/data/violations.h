#pragma once

#include <string>
#include <vector>

namespace lumetra::data {

// The list of invariant violations found in a folder of data files.
class Violations {
public:
    void add(const std::string& file, int record, const std::string& what) {
        list_.push_back(file + " record " + std::to_string(record) + ": " + what);
    }
    void add(const std::string& file, const std::string& what) {
        list_.push_back(file + ": " + what);
    }
    const std::vector<std::string>& list() const { return list_; }

private:
    std::vector<std::string> list_;
};

} // namespace lumetra::data
