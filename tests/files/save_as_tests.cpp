// Save as: the name chosen in the file dialog becomes the register's name and the
// register is saved under it; a cancelled dialog changes nothing.
#include "files/file_commands.h"
#include "tests/files/register_file_fixture.h"

namespace {

using namespace files_test;
using test_support::exists;
using test_support::read_bytes;

// The file dialog is replaced by a handler that counts its calls and keeps a copy of what it was
// given, so a test can check both that the program asked and how it asked.
class SaveAsTest : public RegisterFileTest {
protected:
    int dialogs = 0;
    FILEDLG seen{};
    void answer(LONG result, const std::string& name)
    {
        // The handler runs later, inside Save or SaveAs, when answer has already returned. That is
        // why result and name are captured by value.
        pm::testing::set_file_dialog_handler([this, result, name](HWND, FILEDLG& d) {
            ++dialogs;
            // The copy is taken before the answer is filled in, so seen holds the request as the
            // program made it and not the chosen name.
            seen = d;
            d.lReturn = result;
            std::snprintf(d.szFullFile, sizeof d.szFullFile, "%s", name.c_str());
        });
    }
};

TEST_F(SaveAsTest, SaveOfAnUnnamedRegisterAsksForANameAndWritesIt)
{
    add_many(2);
    std::string path = dir.file("chosen");
    answer(DID_OK, path);
    notsaved = 1;
    // With newfile set, Save has to ask for a name first. With notsaved at 0 it would write
    // nothing.
    newfile = 1;
    Save();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(seen.fl, static_cast<ULONG>(FDS_SAVEAS_DIALOG | FDS_CENTER));
    EXPECT_EQ(seen.cbSize, sizeof(FILEDLG));
    EXPECT_STREQ(seen.szFullFile, "");
    // The name exactly as chosen: no extension is added.
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 2u);
    EXPECT_STREQ(FileN, path.c_str());
    // This compares pointers: FileName must point at the FileN buffer itself, not merely at an
    // equal text.
    EXPECT_EQ(FileName, FileN);
    EXPECT_EQ(newfile, 0u);
    EXPECT_EQ(notsaved, 0u);
}

TEST_F(SaveAsTest, CancelChangesNothing)
{
    add_many(2);
    answer(DID_CANCEL, dir.file("never"));
    notsaved = 1;
    newfile = 1;
    FileName = const_cast<PSZ>(noname);
    SaveAs();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(newfile, 1u);
    EXPECT_TRUE(file_name_is_default());
    EXPECT_FALSE(exists(dir.file("never")));
}

TEST_F(SaveAsTest, EmptyRegisterKeepsTheChosenNameAndStaysChanged)
{
    std::string path = dir.file("empty.qvl");
    answer(DID_OK, path);
    SaveAs();
    EXPECT_EQ(boxes.texts(),
        std::vector<std::string>{"Why do you want to save an empty\nfile?  Please add some records first."});
    EXPECT_FALSE(exists(path));
    // The chosen name is taken over even though the save is then refused, so the register is named
    // while no file exists under that name.
    EXPECT_STREQ(FileName, path.c_str());
    EXPECT_EQ(newfile, 0u);
    EXPECT_EQ(notsaved, 1u);
}

TEST_F(SaveAsTest, ANameThatFillsTheWholeFieldIsRefused)
{
    add_many(1);
    pm::testing::set_file_dialog_handler([](HWND, FILEDLG& d) {
        d.lReturn = DID_OK;
        std::memset(d.szFullFile, 'a', sizeof d.szFullFile); // no terminator: cut short
    });
    notsaved = 1;
    SaveAs();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    // The register counts as unnamed after the refusal, so a later Save asks for a name again.
    EXPECT_EQ(newfile, 1u);
}

} // namespace
