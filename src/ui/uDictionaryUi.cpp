#include "ui/uDictionaryUi.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <memory>
#include <optional>
#include <string>

#include "shell/uDictionary.h"
#include "core/uLogger.h"
#include "ui/uDLabel.h"
#include "ui/uDView.h"

namespace {
// While the open windows follow a language switch, English is translated too: back to itself.
bool Retranslating = false;

bool Translating() { return Dictionary && (Dictionary->LanguageIndex >= 0 || Retranslating); }

// Where an object keeps what the last translation made of one of its texts, and its English.
QByteArray TranslatedKey(const QByteArray& Role) { return "tlTranslated_" + Role; }
QByteArray EnglishKey(const QByteArray& Role) { return "tlEnglish_" + Role; }

void MarkTranslated(QObject& Owner, const QByteArray& Role, const QString& Text) {
  Owner.setProperty(TranslatedKey(Role).constData(), Text);
}

// The English of Text: its own unless the last translation made it (a button may have added
// its key mark since). Empty for a text marked as never translated.
QString EnglishOf(const QObject& Owner, const QByteArray& Role, const QString& Text) {
  const QString made = Owner.property(TranslatedKey(Role).constData()).toString();
  if (made.isEmpty() || QString(made).remove('&') != QString(Text).remove('&')) return Text;
  return Owner.property(EnglishKey(Role).constData()).toString();
}

// A text that marks an accelerator keeps one: the translation's own mark, else its first letter.
QString Translated(QObject& Owner, const QByteArray& Role, const QString& Text) {
  const QString english = Text.isEmpty() ? Text : EnglishOf(Owner, Role, Text);
  if (english.isEmpty()) return Text;
  QString result = QString::fromStdString(Translate(english.toStdString()));
  if (result == QString(english).remove('&'))
    result = english;
  else if (english.contains('&') && !result.contains('&'))
    result.prepend('&');
  Owner.setProperty(EnglishKey(Role).constData(), english);
  MarkTranslated(Owner, Role, result);
  return result;
}

QByteArray IndexedRole(const char* Role, int Index) { return Role + QByteArray::number(Index); }

void TranslateTabs(QTabWidget& Tabs) {
  for (int i = 0; i < Tabs.count(); ++i) Tabs.setTabText(i, Translated(Tabs, IndexedRole("tab", i), Tabs.tabText(i)));
}

void TranslateColumns(TDView& View) {
  for (std::size_t i = 0; i < View.Columns.size(); ++i) {
    std::string& caption = View.Columns[i].Caption;
    caption = Translated(View, IndexedRole("column", int(i)), QString::fromStdString(caption)).toStdString();
  }
  View.Invalidate();
}

void TranslateItems(QComboBox& Box) {
  const int selected = Box.currentIndex();
  for (int i = 0; i < Box.count(); ++i) Box.setItemText(i, Translated(Box, IndexedRole("item", i), Box.itemText(i)));
  Box.setCurrentIndex(selected);
}

// Pop-up menus are windows too, but belong to the form that owns them.
bool IsForm(const QWidget& Widget) { return Widget.isWindow() && !qobject_cast<const QMenu*>(&Widget); }

// The painted label keeps its caption apart from Qt's texts; its setter repaints it.
void TranslateCaption(TDLabel& Label) {
  const QString caption = QString::fromStdString(Label.Caption());
  Label.SetCaption(Translated(Label, "caption", caption).toStdString());
}

void TranslateKind(QWidget& Widget) {
  if (IsForm(Widget))
    TranslateForm(Widget);
  else if (auto* painted = dynamic_cast<TDLabel*>(&Widget))
    TranslateCaption(*painted);
  else if (auto* label = qobject_cast<QLabel*>(&Widget))
    label->setText(Translated(*label, "text", label->text()));
  else if (qobject_cast<QMenu*>(&Widget) || qobject_cast<QMenuBar*>(&Widget))
    TranslateMenu(Widget);
  else if (auto* button = qobject_cast<QAbstractButton*>(&Widget))
    button->setText(Translated(*button, "text", button->text()));
  else if (auto* tabs = qobject_cast<QTabWidget*>(&Widget))
    TranslateTabs(*tabs);
  else if (auto* box = qobject_cast<QComboBox*>(&Widget))
    TranslateItems(*box);
  else if (auto* view = dynamic_cast<TDView*>(&Widget))
    TranslateColumns(*view);
}

// Menus and combo boxes are translated whole; a tab widget's pages are entered by themselves.
bool TranslatedWhole(const QWidget& Widget) {
  return qobject_cast<const QMenu*>(&Widget) || qobject_cast<const QMenuBar*>(&Widget) ||
         qobject_cast<const QComboBox*>(&Widget) || qobject_cast<const QTabWidget*>(&Widget) ||
         qobject_cast<const QTabBar*>(&Widget) || qobject_cast<const QAbstractSpinBox*>(&Widget);
}

// Qt's own parts of a control carry no texts of ours; a scroll area's viewport holds the
// area's contents, though.
bool IsQtPart(const QWidget& Widget) {
  if (!Widget.objectName().startsWith("qt_")) return false;
  const auto* area = qobject_cast<const QAbstractScrollArea*>(Widget.parentWidget());
  return !area || area->viewport() != &Widget;
}

void TranslateControls(QWidget& Parent);

void TranslateControl(QWidget& Widget) {
  // Other windows translate themselves.
  if (IsForm(Widget) || IsQtPart(Widget)) return;
  TranslateComponent(Widget);
  if (auto* tabs = qobject_cast<QTabWidget*>(&Widget))
    for (int i = 0; i < tabs->count(); ++i) TranslateControl(*tabs->widget(i));
  if (!TranslatedWhole(Widget)) TranslateControls(Widget);
}

void TranslateControls(QWidget& Parent) {
  for (QObject* child : Parent.children())
    if (auto* widget = qobject_cast<QWidget*>(child)) TranslateControl(*widget);
}

// The language items, checked one at a time; the dictionary checks them when it reads the
// setting again.
class TLanguageItems : public QActionGroup, public TLanguageMenu {
 public:
  explicit TLanguageItems(QMenu& Menu) : QActionGroup(&Menu) { setExclusive(true); }
  ~TLanguageItems() override {
    if (Dictionary && Dictionary->LanguageMenu == this) Dictionary->LanguageMenu = nullptr;
  }
  void CheckLanguage(std::int32_t Language) override {
    const QList<QAction*> items = actions();
    const qsizetype position = qsizetype(Language) + 1;
    if (position >= 0 && position < items.size()) items[position]->setChecked(true);
  }
};

QString LanguageCaption(std::int32_t Language) {
  std::string caption = Dictionary->LanguageName(Language);
  if (Language == Dictionary->DefaultLanguage) caption += " (" + Translate("Default") + ")";
  return QString::fromStdString(caption);
}
}  // namespace

void TranslateForm(QWidget& Form) {
  if (!Translating()) return;
  // The main window keeps the program's name.
  if (Form.objectName() != "fMain") Form.setWindowTitle(Translated(Form, "title", Form.windowTitle()));
  TranslateControls(Form);
}

void RetranslateWindows() {
  if (!Dictionary) return;
  Retranslating = true;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (IsForm(*window)) TranslateForm(*window);
  Retranslating = false;
}

void TranslateComponent(QObject& Component) {
  if (!Translating()) return;
  auto* widget = qobject_cast<QWidget*>(&Component);
  if (!widget) return;
  if (!widget->toolTip().isEmpty()) widget->setToolTip(Translated(*widget, "toolTip", widget->toolTip()));
  TranslateKind(*widget);
}

void TranslateMenu(QWidget& Menu) {
  if (!Translating()) return;
  for (QAction* item : Menu.actions()) {
    item->setText(Translated(*item, "text", item->text()));
    if (QMenu* submenu = item->menu()) TranslateMenu(*submenu);
  }
}

namespace {
std::unique_ptr<QTranslator> ToolkitTranslator;

// Qt knows its languages by the same English names as our dictionaries.
std::optional<QLocale> LocaleOfLanguage(const QString& Name) {
  for (int language = QLocale::C + 1; language <= QLocale::LastLanguage; ++language)
    if (QLocale::languageToString(QLocale::Language(language)) == Name) return QLocale(QLocale::Language(language));
  return std::nullopt;
}
}  // namespace

void LoadToolkitTranslation() {
  FreeToolkitTranslation();
  if (!Translating()) return;
  const std::string language = Dictionary->LanguageName(Dictionary->LanguageIndex);
  const std::optional<QLocale> locale = LocaleOfLanguage(QString::fromStdString(language));
  auto translator = std::make_unique<QTranslator>();
  if (!locale || !translator->load(*locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    MainLogAdd("Qt has no translation for " + language + "; its own texts stay English", mlWarning);
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  ToolkitTranslator = std::move(translator);
}

void FreeToolkitTranslation() {
  if (ToolkitTranslator) QCoreApplication::removeTranslator(ToolkitTranslator.get());
  ToolkitTranslator.reset();
}

void CreateLanguageMenu(QMenu& Parent) {
  if (!Dictionary || Dictionary->LanguageCount <= 0) return;
  QMenu* menu = Parent.addMenu("Language");
  menu->setObjectName("Language1");
  auto* items = new TLanguageItems(*menu);
  for (std::int32_t language = -1; language < Dictionary->LanguageCount; ++language) {
    QAction* item = menu->addAction(LanguageCaption(language));
    item->setCheckable(true);
    item->setData(language);
    // A language is shown by its own name, never translated.
    MarkTranslated(*item, "text", item->text());
    items->addAction(item);
    QObject::connect(item, &QAction::triggered, item, [language] {
      if (!Dictionary || Dictionary->LanguageIndex == language) return;
      Dictionary->LanguageIndex = language;
      // Entries of the language left behind must not stay in use.
      Dictionary->LoadState = 0;
      LoadToolkitTranslation();
      RetranslateWindows();
    });
  }
  items->CheckLanguage(Dictionary->LanguageIndex);
  Dictionary->LanguageMenu = items;
}
