#pragma once

#include "TempDir.h"
#include "forms/Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A main window started in a temporary program directory, with the error box, clipboard, beep
// and shell recorded, the file choosers answered by the test and the splash waits made free.
class FormFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the main window (its start-up runs in the constructor).
    TCapForm& Start();
    // Destroys the main window: its shutdown saves the placement and the settings.
    void Close();
    // What the user does when picking an entry in the chooser.
    void Choose(int index);
    std::vector<std::string> HeaderCaptions() const;
    std::string Ini() const;

    TempDir m_dir;
    std::unique_ptr<TCapForm> m_form;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_clipboard;
    std::vector<std::string> m_opened;
    // What the file choosers answer (empty: the user cancels), and what they were asked.
    std::string m_openAnswer;
    std::vector<std::string> m_saveAnswers;
    int m_openAsked = 0;
    std::vector<std::string> m_saveAsked;
    std::vector<int> m_waits;
    int m_beeps = 0;

private:
    std::filesystem::path m_savedCwd;
};
