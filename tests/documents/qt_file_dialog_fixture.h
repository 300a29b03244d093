// The document tests on the Qt half with the program's real file dialog, and
// where to find that dialog and its list while it is up.
#pragma once

#include "document_fixture.h"

#include "platform/testing/pm_testing.h"
#include "tests/harness/shown_file_dialog.h"

#include <QDialog>
#include <QListView>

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

inline QDialog* file_dialog()
{
    return harness::shown_file_dialog();
}

inline bool dialog_up(harness::Driver& d)
{
    return d.wait([] { return file_dialog() != nullptr; }, "the file dialog");
}

// The dialog's list of files, or null.
inline QListView* list_view()
{
    QDialog* dialog = file_dialog();
    return dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
}

} // namespace documents
