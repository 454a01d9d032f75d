// A platform that answers every dialog from a script and records what the
// forms asked of it, so the tests can drive the forms without any modal
// loop. Its windows are fakes (fakewindow.h); the Qt tests build real ones
// through the same platform. A dialog that comes without an answer fails
// the test.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <initializer_list>
#include <ostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "forms/fakewindow.h"
#include "files/filepath.h"
#include "platform/platform.h"

namespace zemra::uitest {

struct Message {
    Message(std::string title, std::string text, std::string detail = {})
        : title(std::move(title)), text(std::move(text)), detail(std::move(detail)) {}
    std::string title;  // "<app>" for the plain box
    std::string text;
    std::string detail;  // the box's detailed text; empty for none
    bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Message& message) {
    out << "[" << message.title << "] " << message.text;
    if (!message.detail.empty()) out << " {detail: " << message.detail << "}";
    return out;
}

// The boxes a test expects, in order.
inline std::vector<Message> Boxes(std::initializer_list<Message> boxes) { return boxes; }

// The browser window as the callback sees it. It behaves like the shell's:
// SetSelection on a folder moves the selection and reports the move.
class FakeBrowser : public BrowseWindow {
public:
    explicit FakeBrowser(const BrowseRequest& request) : request(request) {}

    // The user's side.
    void Open() { Notify(BrowseNotice::Initialised, std::nullopt); }
    void MoveTo(const std::string& path) {
        selection = path;
        Notify(BrowseNotice::SelectionChanged, path);
    }
    void MoveToVirtualFolder() {
        selection.reset();
        Notify(BrowseNotice::SelectionChanged, std::nullopt);
    }

    // The callback's side.
    void SetSelection(const std::string& path) override {
        calls.push_back("select " + path);
        std::error_code error;
        if (std::filesystem::is_directory(PathFromUtf8(path), error)) MoveTo(path);
    }
    void SetStatusText(const std::string& text) override {
        calls.push_back("status " + text);
        status = text;
    }
    void EnableOk(bool enable) override {
        calls.push_back(enable ? "ok on" : "ok off");
        okEnabled = enable;
    }
    void SetTitle(const std::string& text) override {
        calls.push_back("title " + text);
        title = text;
    }

    BrowseRequest request;
    std::vector<std::string> calls;
    std::optional<std::string> selection;
    std::string status;
    std::string title = "<none>";
    bool okEnabled = true;  // the browser's own rule before the callback says otherwise

private:
    void Notify(BrowseNotice notice, const std::optional<std::string>& path) {
        if (request.callback) request.callback(this, notice, path, request.data);
    }
};

using BrowseScript = std::function<BrowseResult(FakeBrowser&)>;

// Opens the browser, lets the user move to `folder` and confirms it.
inline BrowseScript ChooseFolder(const std::string& folder) {
    return [folder](FakeBrowser& browser) {
        browser.Open();
        browser.MoveTo(folder);
        return BrowseResult{true, folder};
    };
}

inline BrowseScript CancelBrowser() {
    return [](FakeBrowser& browser) {
        browser.Open();
        return BrowseResult{};
    };
}

class ScriptedPlatform : public Platform {
public:
    static constexpr const char* kAppTitle = "<app>";

    void ShowMessage(const std::string& text) override { Record({kAppTitle, text}); }
    void ShowMessageTitled(const std::string& text, const std::string& title) override { Record({title, text}); }
    void ShowDetailedMessage(const std::string& text, const std::string& detail) override {
        Record({kAppTitle, text, detail});
    }
    void ShowError(const std::string& text, const std::string& detail) override { Record({"Error", text, detail}); }

    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override {
        return AnswerFile(request, false);
    }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override {
        return AnswerFile(request, true);
    }

    BrowseResult BrowseForFolder(const BrowseRequest& request) override {
        browserRequests.push_back(request);
        if (browseScripts.empty()) {
            ADD_FAILURE() << "the folder browser was shown without a scripted answer";
            return {};
        }
        BrowseScript script = std::move(browseScripts.front());
        browseScripts.pop_front();
        lastBrowser.emplace(request);
        return script(*lastBrowser);
    }

    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return urlOpens;
    }
    std::string ProgramFolder() override { return programFolder; }

    std::unique_ptr<Window> NewWindow(const FormSpec& spec, Window* owner) override {
        std::unique_ptr<Window> window = MakeWindow(spec, owner);
        names_[window.get()] = spec.name;
        return window;
    }
    // The windows' toolkit: fakes here, Qt in the Qt tests.
    virtual std::unique_ptr<Window> MakeWindow(const FormSpec& spec, Window*) {
        return std::make_unique<FakeWindow>(spec);
    }

    int ShowModal(Window& dialog) override {
        modalShown.push_back(names_[&dialog]);
        if (modalScripts.empty()) {
            ADD_FAILURE() << "a modal dialog was shown without a scripted answer";
            return 0;
        }
        auto script = std::move(modalScripts.front());
        modalScripts.pop_front();
        script(dialog);
        auto* fake = dynamic_cast<FakeWindow*>(&dialog);
        return fake ? fake->result : 0;
    }

    // Answers.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<BrowseScript> browseScripts;
    std::deque<std::function<void(Window&)>> modalScripts;
    std::string programFolder = "/opt/zemra";
    bool urlOpens = true;  // whether something on the system opens web addresses
    // Runs when a message box shows, e.g. to look at the window behind it.
    std::function<void(const Message&)> onMessage;

    // Records.
    std::vector<Message> messages;
    struct FileRequest {
        FileDialogRequest request;
        bool save;
    };
    std::vector<FileRequest> fileRequests;
    std::vector<BrowseRequest> browserRequests;
    std::optional<FakeBrowser> lastBrowser;
    std::vector<std::string> modalShown;
    std::vector<std::string> urls;

private:
    std::map<const Window*, std::string> names_;

    void Record(const Message& message) {
        messages.push_back(message);
        if (onMessage) onMessage(message);
    }

    std::optional<std::string> AnswerFile(const FileDialogRequest& request, bool save) {
        fileRequests.push_back({request, save});
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "a file dialog was shown without a scripted answer";
            return std::nullopt;
        }
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace zemra::uitest
