#pragma once
// The real main form in this process over a scratch data folder, with no
// test framework: the start the tests' fixture (mainformtesting.h) and the
// main form's benches (mainform/formbench.h) share.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/win32_testing.h"
#include "framework/forms.h"
#include "mainwindow/mainform/main.h"

namespace kova::test {

// A scratch folder the main form reads its data files from and saves them
// to while this lives; then the form's own folder is back and the scratch
// one is removed with what is in it.
class TScratchDataFolder {
public:
    TScratchDataFolder() : dir_(TempDir()) { mainwindow::TKOVAForm1::DataFolderOverride = dir_; }
    ~TScratchDataFolder() {
        mainwindow::TKOVAForm1::DataFolderOverride.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TScratchDataFolder(const TScratchDataFolder&) = delete;
    TScratchDataFolder& operator=(const TScratchDataFolder&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& file) const { return dir_ + "\\" + file; }

private:
    std::string dir_;
};

// Creates and shows the main form, with the skin off when `skinned` is
// false (as "/noskin" starts the program), and runs this thread's messages
// until its first activation (the settings files read) is done or
// `timeoutMs` went by; the caller frees it. With `applicationsMainForm` it
// becomes the application's main form, as in the program (what has no
// window of its own to belong to belongs to it), unless one is made
// already; closing it then ends the application, so the caller frees it
// without a close.
inline mainwindow::TKOVAForm1* OpenMainForm(bool skinned = true, int timeoutMs = 5000,
                                            bool applicationsMainForm = false) {
    RegisterFrameworkClasses();
    mainwindow::TKOVAForm1::SkinOffAtStart = !skinned;
    mainwindow::TKOVAForm1* form = nullptr;
    if (applicationsMainForm)
        Application()->CreateForm(form);
    else
        form = TCustomForm::Create<mainwindow::TKOVAForm1>(Application());
    mainwindow::TKOVAForm1::SkinOffAtStart = false;
    form->Show();
    WaitUntil([&] { return form->FirstActivationDone(); }, timeoutMs);
    return form;
}

}  // namespace kova::test
