// The file dialog's window. A file name is the system's bytes, not always valid
// UTF-8; Qt's own file dialog leaves such names out of its list. This one lists
// a directory from its bytes, shows each name as well as it can be read, and
// gives back the bytes of the name chosen.
//
// Object names, for tests: the dialog "quorvellFileDialog", the list "listView"
// (QListView), the name field "fileNameEdit", the filter "fileTypeCombo", the
// directory shown "lookInEdit", the button "toParentButton".
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListView;
class QModelIndex;
class QStandardItemModel;

namespace pm::qt {

class FileChooser final : public QDialog {
public:
    // An Open dialog (its button "Open") or a Save as dialog ("Save").
    FileChooser(bool open, const QString& title);

    // The directory listed: a full path in the system's bytes. False (and the
    // directory stays) when it cannot be read.
    bool set_directory(const QByteArray& dir);
    const QByteArray& directory() const { return m_dir; }
    // Lists the files matching mask ("*.QVL": letters of either case, * and ?)
    // and offers "All files" beside it.
    void set_mask(const QByteArray& mask);
    // Puts a name of the directory listed into the name field.
    void set_name(const QByteArray& name);
    // After the dialog is accepted: the full name chosen, in the system's bytes.
    const QByteArray& chosen() const { return m_chosen; }

    // One name of the directory listed: its bytes, as shown, and whether it is
    // a directory.
    struct Entry {
        QByteArray name;
        QString shown;
        bool directory;
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void list();
    void up();
    void picked(const QModelIndex& index);
    void activated(const QModelIndex& index);
    void take_name();
    QByteArray current_mask() const;

    QByteArray m_dir;
    std::vector<Entry> m_entries; // of m_dir, in the order shown
    QByteArray m_mask = "*";
    QByteArray m_chosen;
    // The name last put into the field from the list, as bytes and as shown: the
    // field still showing it stands for those bytes.
    QByteArray m_picked;
    QString m_picked_text;
    QLineEdit* m_look_in = nullptr;
    QListView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_types = nullptr;
};

// Whether name matches mask: * any bytes, ? one byte, letters a-z of either case.
bool mask_matches(const QByteArray& mask, const QByteArray& name);

// A name as the user reads it: UTF-8 where it is, U+FFFD for each byte that is not.
QString shown_name(const QByteArray& name);

} // namespace pm::qt
