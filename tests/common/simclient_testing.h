#pragma once
// The simulated poker client (tools/simclient) as tests and benches drive
// it: a process of its own under a name (the title of its control window,
// so that the clients of different tests never answer for each other),
// commands sent to it, and the log of the mouse messages its tables saw.
// It quits when it goes. A target that uses it lists tools/simclient among
// its include folders.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/screen_testing.h"
#include "common/win32_testing.h"
#include "simclient_protocol.h"

namespace kova::test {

class TSimClient {
public:
    TSimClient() = default;
    TSimClient(const TSimClient&) = delete;
    TSimClient& operator=(const TSimClient&) = delete;
    ~TSimClient() { Quit(); }

    // Starts the client built beside the executable under `name`, logging
    // its tables' mouse messages to the file `log` when one is given; true
    // once its control window answers.
    // With a `script`, the client plays that script file (tools/simclient/demo.txt
    // is one).
    bool Start(const std::string& name, const std::string& log = std::string(),
               const std::string& script = std::string()) {
        Quit();
        name_ = name;
        log_ = log;
        std::string command = "\"" + ExeDir() + "\\simclient.exe\" --name " + name;
        if (!log.empty()) command += " --log \"" + log + "\"";
        if (!script.empty()) command += " --script \"" + script + "\"";
        return process_.Start(command) && WaitForWindow(kova::sim::kControlClass, name.c_str()) != nullptr;
    }

    // Asks the client to quit (it closes its tables) and waits up to five
    // seconds for it to end, killing it after that. True when it ended by
    // itself, with its exit code in *code; true at once when none runs.
    bool Quit(DWORD* code = nullptr) {
        if (!process_.Id()) return true;
        Send("quit");
        const bool ended = process_.WaitForExit(5000, code);
        process_.Kill();
        return ended;
    }

    bool Running() const { return process_.Id() != 0; }

    // A command (tools/simclient/simclient.cpp lists them) and the client's
    // answer: 0 for a command it refused, or when no client answers.
    LRESULT Send(const std::string& command) const { return kova::sim::SendCommand(name_.c_str(), command.c_str()); }
    // A command the client answers with 1 when it did it.
    bool Command(const std::string& command) const { return Send(command) == 1; }

    // Opens table `id` with its window of class `cls`, its client area of
    // `size` ("WxH") at the screen point `pos` ("X,Y"); its window, or null.
    HWND Open(int id, const std::string& cls, const std::string& title, const std::string& size = "384x262",
              const std::string& pos = "1300,600") const {
        return reinterpret_cast<HWND>(Send("open id=" + std::to_string(id) + " class=" + cls + " title=\"" + title +
                                           "\" size=" + size + " pos=" + pos));
    }
    // The user's turn at table `id` begins (its Fold button shows) or ends.
    bool Turn(int id, bool on) const { return Command("turn " + std::to_string(id) + (on ? " on" : " off")); }

    // What one of the client's windows paints of itself, frame and all
    // (painted by the client's own thread: a window of another process
    // cannot be printed from here); none for a window that is not the
    // client's table.
    std::optional<TWindowPicture> Picture(HWND table) const {
        if (Send("picture " + std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(table)))) != 1)
            return std::nullopt;
        HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kova::sim::PictureMappingName(name_).c_str());
        if (!mapping) return std::nullopt;
        std::optional<TWindowPicture> picture;
        if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
            const auto* header = static_cast<const kova::sim::TPictureHeader*>(view);
            if (header->Window == reinterpret_cast<uintptr_t>(table)) {
                std::vector<uint32_t> pixels(static_cast<size_t>(header->Width) * static_cast<size_t>(header->Height));
                std::memcpy(pixels.data(), header + 1, pixels.size() * 4);
                for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
                picture.emplace(RECT{header->Left, header->Top, header->Left + header->Width, header->Top + header->Height},
                                std::move(pixels));
            }
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
        return picture;
    }

    // The log of the mouse messages (empty when started without one).
    std::string Log() const {
        if (log_.empty()) return std::string();
        std::ifstream in(log_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // How many lines of the log contain `part`.
    std::size_t Logged(const std::string& part) const {
        std::istringstream in(Log());
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
        return n;
    }
    // The left-button presses in the log, in order.
    std::vector<kova::sim::LoggedClick> LeftClicks() const { return kova::sim::LeftClicksInLog(Log()); }

private:
    ChildProcess process_;
    std::string name_, log_;
};

}  // namespace kova::test
