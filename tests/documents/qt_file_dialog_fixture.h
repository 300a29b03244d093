// The whole program on the Qt half (offscreen) with its real file dialog, not
// the answers a test queues, for the tests that drive that dialog with keys.
#pragma once

#include "document_fixture.h"

#include "platform/testing/pm_testing.h"
#include "tests/harness/shown_file_dialog.h"

class QDialog;

namespace documents {

class QtFileDialogTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        use_qt(true);
        // The real dialog, not the answers a test queues.
        pm::testing::set_file_dialog_handler({});
    }
};

// The file dialog that is up, or null.
inline QDialog* file_dialog()
{
    return harness::shown_file_dialog();
}

// Waits until the file dialog is up.
inline bool dialog_up(harness::Driver& d)
{
    return d.wait([] { return file_dialog() != nullptr; }, "the file dialog");
}

} // namespace documents
