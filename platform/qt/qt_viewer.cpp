// The help window only draws the session: a click on a link, a list entry or
// Back moves the session and the window draws it again. It is shown with show()
// and never runs a loop of its own; the program's loop delivers its events.
#include "qt_viewer.h"

#include "help_placement.h"
#include "panel_html.h"
#include "platform/help/help_viewer.h"

#include "cp437.h"
#include "qt_backend.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace pm::help {

namespace {

constexpr int panel_role = Qt::UserRole;

class QtViewer final : public Viewer {
public:
    QtViewer();
    ~QtViewer() override;

    void show(Session& session, HWND beside) override;
    void close() override;

private:
    void build();
    void fill_lists();
    void render();
    void go(USHORT panel);
    USHORT index_panel(QListWidgetItem* item) const;
    void place(HWND beside);

    std::unique_ptr<QWidget> m_window;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QListWidget* m_index = nullptr;
    QTextBrowser* m_text = nullptr;
    QPushButton* m_back = nullptr;
    Session* m_session = nullptr;
    std::unordered_map<USHORT, QTreeWidgetItem*> m_line_of; // the contents line of each panel in it
    bool m_placed = false;
};

QtViewer::QtViewer()
{
    build();
}

QtViewer::~QtViewer() = default;

void QtViewer::build()
{
    m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("quorvellHelpWindow"));
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setHeaderHidden(true);
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("helpIndex"));
    m_index->setUniformItemSizes(true);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(m_index, QStringLiteral("Index"));

    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setOpenLinks(false);
    m_back = new QPushButton(QStringLiteral("Back"));
    m_back->setObjectName(QStringLiteral("helpBack"));

    auto* right = new QWidget;
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    right_layout->addLayout(buttons);
    right_layout->addWidget(m_text, 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tabs);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(splitter);
    m_window->resize(720, 480);

    QObject::connect(m_text, &QTextBrowser::anchorClicked, m_window.get(), [this](const QUrl& url) {
        if (std::optional<USHORT> id = panel_of_anchor(url.toString()))
            go(*id);
    });
    QObject::connect(m_contents, &QTreeWidget::itemClicked, m_window.get(),
        [this](QTreeWidgetItem* item, int) { go(static_cast<USHORT>(item->data(0, panel_role).toUInt())); });
    QObject::connect(m_contents, &QTreeWidget::itemActivated, m_window.get(),
        [this](QTreeWidgetItem* item, int) { go(static_cast<USHORT>(item->data(0, panel_role).toUInt())); });
    QObject::connect(
        m_index, &QListWidget::itemClicked, m_window.get(), [this](QListWidgetItem* item) { go(index_panel(item)); });
    QObject::connect(
        m_index, &QListWidget::itemActivated, m_window.get(), [this](QListWidgetItem* item) { go(index_panel(item)); });
    QObject::connect(m_back, &QPushButton::clicked, m_window.get(), [this] {
        if (m_session && m_session->back())
            render();
    });
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_window.get(), [this](int tab) {
        if (m_session)
            m_session->set_pane(tab == 1 ? Pane::Index : Pane::Contents);
    });
    // Escape or the desktop's Close key (Ctrl+W) closes it; Alt+F4 is the
    // window manager's and closes it the same way.
    QList<QKeySequence> close_keys = QKeySequence::keyBindings(QKeySequence::Close);
    close_keys.prepend(QKeySequence(Qt::Key_Escape));
    for (const QKeySequence& key : close_keys) {
        auto* close_key = new QShortcut(key, m_window.get());
        QObject::connect(close_key, &QShortcut::activated, m_window.get(), [this] { m_window->hide(); });
    }
    // F1 in the help window is help on the help window.
    auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), m_window.get());
    QObject::connect(help_key, &QShortcut::activated, m_window.get(), [this] {
        if (!m_session)
            return;
        m_session->show_using_help();
        render();
    });
    auto* back_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), m_window.get());
    QObject::connect(back_key, &QShortcut::activated, m_window.get(), [this] { m_back->click(); });
}

// Both lists are built apart from their widgets and handed over whole: added one
// by one, each line would make the widget work over those before it.
void QtViewer::fill_lists()
{
    const Library& lib = m_session->library();
    const PanelsById panels(lib);
    m_contents->clear();
    m_line_of.clear();
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> parents;
    for (const ContentsEntry& c : lib.contents) {
        const Panel* p = panels.find(c.panel);
        if (!p)
            continue;
        parents.resize(std::min<size_t>(parents.size(), c.level - 1u));
        auto* item = new QTreeWidgetItem;
        item->setText(0, qt::from_cp437(p->title));
        item->setData(0, panel_role, static_cast<uint>(p->id));
        if (parents.empty())
            top.append(item);
        else
            parents.back()->addChild(item);
        parents.push_back(item);
        m_line_of.emplace(p->id, item);
    }
    m_contents->addTopLevelItems(top);
    m_contents->expandAll();

    m_index->clear();
    QStringList terms;
    terms.reserve(static_cast<qsizetype>(lib.index.size()));
    for (const IndexEntry& e : lib.index)
        terms.append(qt::from_cp437(e.term));
    m_index->addItems(terms);
}

// The panel of an index line: the library's index in the same order.
USHORT QtViewer::index_panel(QListWidgetItem* item) const
{
    const std::vector<IndexEntry>& index = m_session->library().index;
    int row = m_index->row(item);
    return row >= 0 && static_cast<size_t>(row) < index.size() ? index[static_cast<size_t>(row)].panel : 0;
}

void QtViewer::render()
{
    const Panel* p = m_session->current();
    m_text->setHtml(p ? panel_html(*p, m_session->show_panel_ids()) : QString());
    m_back->setEnabled(m_session->can_go_back());
    // The contents line of the panel shown, when it has one.
    auto line = p ? m_line_of.find(p->id) : m_line_of.end();
    m_contents->setCurrentItem(line == m_line_of.end() ? nullptr : line->second);
}

void QtViewer::go(USHORT panel)
{
    if (m_session && m_session->show(panel))
        render();
}

// Once, when the window first opens: afterwards it stays where the user put it.
void QtViewer::place(HWND beside)
{
    if (m_placed)
        return;
    m_placed = true;
    QWidget* main = beside ? qt::widget_for(beside) : nullptr;
    if (!main)
        return;
    main = main->window();
    QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Placed by the outer frames, decorations included: the help window's own
    // are known only once it is on the screen, so until then the main window's
    // stand for them (the same window manager draws both), or those last seen
    // on another window while the main window's are not known yet.
    const QMargins main_margins = qt::frame_margins_of(beside);
    const QMargins margins = m_window->isVisible() ? qt::decorations_of(*m_window) : main_margins;
    const QRect frame = place_beside(
        main->geometry().marginsAdded(main_margins), m_window->size().grownBy(margins), screen->availableGeometry());
    m_window->setGeometry(frame.marginsRemoved(margins));
}

void QtViewer::show(Session& session, HWND beside)
{
    place(beside);
    if (m_session != &session) {
        m_session = &session;
        m_window->setWindowTitle(qt::from_cp437(session.window_title()));
        fill_lists();
    }
    {
        QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(session.pane() == Pane::Index ? 1 : 0);
    }
    render();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QtViewer::close()
{
    m_window->hide();
}

} // namespace

void install_qt_viewer()
{
    set_viewer_factory([]() -> std::unique_ptr<Viewer> {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return std::make_unique<QtViewer>();
    });
}

} // namespace pm::help
