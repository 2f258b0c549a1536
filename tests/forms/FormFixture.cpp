/*
 * Routes the program's error box, services, waits and file choosers into the fixture's members, so
 * a test can act on the main window and then read what the user would have met. SetUp() installs
 * the hooks before a window exists, and Start() builds and shows one. TearDown() destroys the
 * window first, because its shutdown still saves and may report errors through those hooks.
 */
#include "FormFixture.h"

#include "platform/ErrorBox.h"
#include "platform/FileDialogs.h"
#include "platform/Header.h"
#include "platform/Services.h"
#include "program/ProgramDir.h"

#include <QComboBox>
#include <QTest>

void FormFixture::SetUp() {
    m_savedCwd = std::filesystem::current_path();
    SetProgramPath(m_dir.File("ziplo"));
    // As the box shows them, in UTF-8.
    SetErrorReporter([this](const QString& text) { m_errors.push_back(text.toStdString()); });
    SetServiceHooks({[this](const std::string& text) { m_clipboard.push_back(text); },
                     [this] { ++m_beeps; },
                     [this](const std::string& target) { m_opened.push_back(target); }});
    SetWaitHook([this](int ms) { m_waits.push_back(ms); });
    SetFileDialogHooks({[this] {
                            ++m_openAsked;
                            return m_openAnswer;
                        },
                        [this](const std::string& suggested) {
                            m_saveAsked.push_back(suggested);
                            if (m_saveAnswers.empty()) {
                                return std::string();
                            }
                            // Answers are handed out front to back, one for each question.
                            std::string answer = m_saveAnswers.front();
                            m_saveAnswers.erase(m_saveAnswers.begin());
                            return answer;
                        }});
}

void FormFixture::TearDown() {
    m_form.reset();
    SetErrorReporter({});
    SetServiceHooks({});
    SetWaitHook({});
    SetFileDialogHooks({});
    SetProgramPath("");
    // The working directory belongs to the whole process, so a change would carry over to the next
    // test.
    std::filesystem::current_path(m_savedCwd);
}

TCapForm& FormFixture::Start() {
    // The new window is built before an old one is destroyed, so a test that restarts calls
    // Close() first to have the settings saved.
    m_form = std::make_unique<TCapForm>();
    m_form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    return *m_form;
}

void FormFixture::Close() {
    m_form.reset();
}

void FormFixture::Choose(int index) {
    m_form->CB1->setCurrentIndex(index);
    // QComboBox emits activated() for a user's choice only, not for setCurrentIndex(), so the
    // signal is sent by hand.
    Q_EMIT m_form->CB1->activated(index);
}

std::vector<std::string> FormFixture::HeaderCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < m_form->Header1->SectionCount(); ++i) {
        captions.push_back(m_form->Header1->SectionCaption(i));
    }
    return captions;
}

std::string FormFixture::Ini() const {
    return ReadWholeFile(m_dir.File("ZIPLO.INI"));
}
