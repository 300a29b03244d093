// The directory is read with readdir, which gives every name as bytes; each line
// of the list keeps its name's bytes, and the name field, while it shows a name
// taken from the list, stands for those bytes. A name typed is UTF-8, as the
// desktop's file names are.
#include "file_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace pm::qt {

namespace {

constexpr int name_role = Qt::UserRole;
constexpr int directory_role = Qt::UserRole + 1;

using Entry = FileChooser::Entry;

QByteArray joined(const QByteArray& dir, const QByteArray& name)
{
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

bool is_directory(const QByteArray& path)
{
    struct stat st;
    return stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of a directory that the user sees (not "." and "..", nor hidden
// names), directories first, each part in the order of their names as shown.
bool read_directory(const QByteArray& dir, std::vector<Entry>& out)
{
    DIR* d = opendir(dir.constData());
    if (!d)
        return false;
    out.clear();
    while (const dirent* e = readdir(d)) {
        QByteArray name(e->d_name);
        if (name.startsWith('.'))
            continue;
        struct stat st;
        bool directory = fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        out.push_back({name, shown_name(name), directory});
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.directory != b.directory)
            return a.directory;
        int c = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return true;
}

char folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool has_wildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// The line of the list that stands for a name's bytes; invalid when none does.
QModelIndex line_of(const QStandardItemModel* model, const QByteArray& name)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (QModelIndex index = model->index(row, 0); index.data(name_role).toByteArray() == name)
            return index;
    return {};
}

} // namespace

bool mask_matches(const QByteArray& mask, const QByteArray& name)
{
    // Iterative, with one point to come back to: linear in practice, and no
    // recursion whatever the mask.
    qsizetype m = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || folded(mask[m]) == folded(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

QString shown_name(const QByteArray& name)
{
    return QString::fromUtf8(name);
}

FileChooser::FileChooser(bool open, const QString& title)
{
    setObjectName(QStringLiteral("quorvellFileDialog"));
    setWindowTitle(title);
    setSizeGripEnabled(true);

    m_look_in = new QLineEdit;
    m_look_in->setObjectName(QStringLiteral("lookInEdit"));
    m_look_in->setReadOnly(true);
    m_look_in->setFocusPolicy(Qt::ClickFocus);
    m_look_in->setAccessibleName(QStringLiteral("Directory"));
    auto* parent_button = new QToolButton;
    parent_button->setObjectName(QStringLiteral("toParentButton"));
    parent_button->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    parent_button->setToolTip(QStringLiteral("Parent directory (Backspace)"));
    parent_button->setAccessibleName(QStringLiteral("Parent directory"));

    m_model = new QStandardItemModel(this);
    m_view = new QListView;
    m_view->setObjectName(QStringLiteral("listView"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    m_view->setAccessibleName(QStringLiteral("Files and directories"));

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("fileNameEdit"));
    m_types = new QComboBox;
    m_types->setObjectName(QStringLiteral("fileTypeCombo"));
    auto* name_label = new QLabel(QStringLiteral("File &name:"));
    name_label->setBuddy(m_name);
    auto* types_label = new QLabel(QStringLiteral("Files of &type:"));
    types_label->setBuddy(m_types);
    auto* look_label = new QLabel(QStringLiteral("Look in:"));

    auto* buttons = new QDialogButtonBox(open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    buttons->addButton(QDialogButtonBox::Cancel);
    // A push button that takes the focus shows the default emphasis and Enter
    // presses it; elsewhere the name field and the list take Enter themselves
    // (keyPressEvent).
    for (QAbstractButton* b : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(b))
            push->setAutoDefault(true);

    auto* layout = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_look_in, 1);
    top->addWidget(parent_button);
    layout->addWidget(look_label, 0, 0);
    layout->addLayout(top, 0, 1);
    layout->addWidget(m_view, 1, 0, 1, 2);
    layout->addWidget(name_label, 2, 0);
    layout->addWidget(m_name, 2, 1);
    layout->addWidget(types_label, 3, 0);
    layout->addWidget(m_types, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    setTabOrder(m_view, m_name);
    setTabOrder(m_name, m_types);
    resize(520, 380);

    connect(parent_button, &QToolButton::clicked, this, [this] { up(); });
    auto* back = new QShortcut(QKeySequence(Qt::Key_Backspace), m_view, nullptr, nullptr, Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, this, [this] { up(); });
    auto* alt_up = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this);
    connect(alt_up, &QShortcut::activated, this, [this] { up(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& index) { picked(index); });
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) { activated(index); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { take_name(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { take_name(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { list(); });

    m_types->addItem(QStringLiteral("All files (*)"), QByteArray("*"));
    m_name->setFocus();
}

bool FileChooser::set_directory(const QByteArray& dir)
{
    char real[PATH_MAX];
    if (!realpath(dir.constData(), real) || !is_directory(real))
        return false;
    QByteArray canonical(real);
    std::vector<Entry> entries;
    if (!read_directory(canonical, entries))
        return false;
    m_dir = canonical;
    m_entries = std::move(entries);
    list();
    return true;
}

void FileChooser::keyPressEvent(QKeyEvent* event)
{
    // What is left of Enter once the name field or the list has taken it: the
    // dialog's default button would take it a second time (and save when the
    // user only opened a directory). A focused push button presses itself;
    // elsewhere Enter presses the default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (enter && (focus == m_name || focus == m_view || (focus && m_view->isAncestorOf(focus)))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FileChooser::set_mask(const QByteArray& mask)
{
    QSignalBlocker quiet(m_types);
    m_types->clear();
    if (mask != "*")
        m_types->addItem(shown_name(mask), mask);
    m_types->addItem(QStringLiteral("All files (*)"), QByteArray("*"));
    m_types->setCurrentIndex(0);
    list();
}

void FileChooser::set_name(const QByteArray& name)
{
    m_picked = name;
    m_picked_text = shown_name(name);
    m_name->setText(m_picked_text);
    if (const QModelIndex index = line_of(m_model, name); index.isValid()) {
        QSignalBlocker quiet(m_view->selectionModel());
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    }
}

QByteArray FileChooser::current_mask() const
{
    QByteArray mask = m_types->currentData().toByteArray();
    return mask.isEmpty() ? QByteArray("*") : mask;
}

void FileChooser::list()
{
    m_look_in->setText(shown_name(m_dir));
    const QByteArray mask = current_mask();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon file = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QStandardItem*> items;
    for (const Entry& e : m_entries) {
        if (!e.directory && !mask_matches(mask, e.name))
            continue;
        auto* item = new QStandardItem(e.directory ? folder : file, e.shown);
        item->setData(e.name, name_role);
        item->setData(e.directory, directory_role);
        item->setEditable(false);
        items.append(item);
    }
    // Handed over in one step: a large directory is listed at once.
    m_model->clear();
    m_model->invisibleRootItem()->appendRows(items);
}

void FileChooser::up()
{
    qsizetype slash = m_dir.lastIndexOf('/');
    if (m_dir == "/" || slash < 0)
        return;
    QByteArray child = m_dir.mid(slash + 1);
    if (set_directory(slash == 0 ? QByteArray("/") : m_dir.left(slash))) {
        // The directory left is the line chosen, so that Enter goes back into it.
        if (const QModelIndex index = line_of(m_model, child); index.isValid()) {
            QSignalBlocker quiet(m_view->selectionModel());
            m_view->setCurrentIndex(index);
        }
    }
}

void FileChooser::picked(const QModelIndex& index)
{
    if (!index.isValid() || index.data(directory_role).toBool())
        return;
    m_picked = index.data(name_role).toByteArray();
    m_picked_text = index.data().toString();
    m_name->setText(m_picked_text);
}

void FileChooser::activated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.data(directory_role).toBool()) {
        if (!set_directory(joined(m_dir, index.data(name_role).toByteArray())))
            QApplication::beep();
        return;
    }
    picked(index);
    take_name();
}

// The name field's text: a mask lists the files it matches, a directory is
// entered, anything else is the name chosen.
void FileChooser::take_name()
{
    const QString text = m_name->text();
    if (text.isEmpty())
        return;
    if (has_wildcard(text) && text != m_picked_text) {
        set_mask(QFile::encodeName(text));
        m_name->clear();
        return;
    }
    QByteArray name = text == m_picked_text ? m_picked : QFile::encodeName(text);
    QByteArray path = name.startsWith('/') ? name : joined(m_dir, name);
    if (is_directory(path)) {
        if (set_directory(path))
            m_name->clear();
        else
            QApplication::beep();
        return;
    }
    m_chosen = path;
    accept();
}

} // namespace pm::qt
