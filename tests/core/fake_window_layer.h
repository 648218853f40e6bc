#pragma once

#include <quiz_run.h>

#include <map>
#include <string>
#include <vector>

// Stands in for the windows: answers are set per window, and every show and hide is
// written down so that a test can check the order of the run.
class FakeWindowLayer final : public quiz::WindowLayer {
public:
    std::map<std::string, std::u16string, std::less<>> answers;
    std::vector<std::string> calls; // "show form1", "hide form1", ...

    void showWindow(std::string_view name) override {
        calls.push_back("show " + std::string(name));
    }
    void hideWindow(std::string_view name) override {
        calls.push_back("hide " + std::string(name));
    }
    std::u16string readAnswerText(std::string_view name) const override {
        const auto found = answers.find(name);
        return found == answers.end() ? std::u16string() : found->second;
    }
};
