// The main window's switches, configuration actions, chooser, receivables
// option, enabled states and version key, on the offscreen platform.
#include "WindowFixture.h"

#include "app/SettingsFile.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace pelmora;
using test::WindowFixture;

namespace {

// Captions the switch list must show, in row order; index i is compared with row i of the list.
const std::vector<std::string> SwitchNames = {"Klienci", "Zamówienia", "Faktury", "Kasa przyjęła"};

// A run configuration file with the given set, work directory and option.
void WriteConfiguration(const std::filesystem::path& path, app::TObjectListSet set,
                        const std::string& workDirectory, bool akcept) {
    // A fatal assertion inside this void helper returns only from the helper, so a failed save is
    // recorded but the calling test carries on with a missing or stale file.
    app::TSettingsFile configuration;
    configuration.ObjectList = set;
    configuration.WorkDirectory = workDirectory;
    configuration.AkceptNaleznoscKlient = akcept;
    ASSERT_TRUE(configuration.Save(path.string()));
}

// The pointer moved to `pos` of the list's viewport.
void MovePointer(gui::SwitchList* list, const QPoint& pos) {
    // Sent straight to the viewport with sendEvent, so the list's hover handling, and its tooltip
    // update, has run before the next line checks the hint; the global position comes from mapping
    // the local point through the viewport.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(list->viewport()->mapToGlobal(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
}

// Centre of the row's visual rectangle in viewport coordinates, the space that both the synthetic
// moves and the QTest clicks on the viewport use.
QPoint CentreOf(gui::SwitchList* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

// The click lands on the viewport at the row's centre, so the state change goes through the list's
// own mouse handling, not through a direct setter.
void ClickSwitch(gui::SwitchList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(list, row));
}

// SetUp only installs the deployment; each test starts the program itself so it can first write
// configuration files or remove directories, as the test without connections does.
class SwitchesAndConfigurationTest : public WindowFixture {
protected:
    void SetUp() override { PrepareInstallation(); }
};

} // namespace

// With no parameters the load mode is interactive and every switch starts in state 2, which the
// hint below describes as CRM to ERP.
TEST_F(SwitchesAndConfigurationTest, InteractiveStartShowsEverySwitchCrmToErp) {
    StartAndShow();
    gui::TF_Main& w = Window();
    ASSERT_TRUE(Dm().ConnectionsReady);
    EXPECT_EQ(Dm().Przelaczniki().LoadMode, app::LoadModeInteractive);

    gui::SwitchList* list = w.Switches();
    ASSERT_EQ(list->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->item(i)->text().toStdString(), SwitchNames[i]);
        EXPECT_FALSE(list->item(i)->icon().isNull());
    }
    EXPECT_EQ(ShownStates(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(list->iconSize(), QSize(24, 24));
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);

    // Work directory from the settings, option from the configuration's default.
    EXPECT_EQ(w.WorkDirectoryField()->text().toStdString(), inst.Dir() + "/Work");
    EXPECT_TRUE(w.WorkDirectoryField()->isReadOnly());
    EXPECT_TRUE(w.ReceivablesOption()->isChecked());

    // Captions, hints and enabled states.
    struct ButtonCase {
        QPushButton* Button;
        const char* Caption;
        const char* Hint;
    } buttons[] = {
        {w.StartButton(), "Start", "Rozpocznij proces pretwarzania danych"},
        {w.SaveButton(), "Zapisz konf.", "Zapisz bierzącą konfigurację"},
        {w.OpenButton(), "Otwórz konf.", "Otwórz wczesniej zapisany plik konfiguracyjny"},
        {w.ChooserButton(), "...", ""},
    };
    // The chooser button's expected hint is empty, so the check also proves it carries no tooltip.
    for (const ButtonCase& c : buttons) {
        EXPECT_EQ(c.Button->text().toStdString(), c.Caption);
        EXPECT_EQ(c.Button->toolTip().toStdString(), c.Hint) << c.Caption;
        EXPECT_TRUE(c.Button->isEnabled()) << c.Caption;
    }

    // The hint follows the item under the pointer; over no item it stays.
    MovePointer(list, CentreOf(list, 2));
    EXPECT_EQ(list->toolTip().toStdString(), "Przetwarzanie obiektu z systemu CRM do ERP");
    ClickSwitch(list, 2);
    EXPECT_EQ(ShownStates(), (std::vector<int>{2, 2, 3, 2}));
    // The click reaches the engine's switches too, so both views hold the same states.
    EXPECT_EQ(EngineStates(), ShownStates());
    MovePointer(list, CentreOf(list, 2));
    EXPECT_EQ(list->toolTip().toStdString(), "Brak przetwarzania");
    // A point 2 pixels inside the bottom-right corner of the viewport; the assertion confirms no
    // item is there, and the hint keeps the last item's text rather than clearing.
    MovePointer(list, QPoint(list->viewport()->width() - 2, list->viewport()->height() - 2));
    ASSERT_EQ(list->itemAt(QPoint(list->viewport()->width() - 2, list->viewport()->height() - 2)),
              nullptr);
    EXPECT_EQ(list->toolTip().toStdString(), "Brak przetwarzania");
    // A second click on the row brings it back from 3 to 2.
    ClickSwitch(list, 2);
    EXPECT_EQ(ShownStates(), (std::vector<int>{2, 2, 2, 2}));
}

// A set holding only ERP_Faktura shows 1 on the Faktury row and 3 on the others; one click moves
// that row to 2, which maps to CRM_Faktura.
TEST_F(SwitchesAndConfigurationTest, OpenedConfigurationWithErpFakturaShowsFakturyErpToCrm) {
    test::TempDir files;
    const auto config = files / "faktury.xml";
    WriteConfiguration(config, app::ERP_Faktura, (files / "praca").string(), false);

    StartAndShow();
    // The answer must be in place before the click, since the scripted dialog returns it at once;
    // Asked confirms exactly one dialog was opened.
    dialogs->OpenAnswer = config.string();
    Window().OpenButton()->click();
    EXPECT_EQ(dialogs->Asked, 1);
    EXPECT_EQ(Dm().Przelaczniki().LoadMode, app::LoadModeFromConfiguration);
    EXPECT_EQ(ShownStates(), (std::vector<int>{3, 3, 1, 3}));
    EXPECT_EQ(EngineStates(), ShownStates());
    EXPECT_EQ(Window().WorkDirectoryField()->text().toStdString(), (files / "praca").string());
    EXPECT_FALSE(Window().ReceivablesOption()->isChecked());
    EXPECT_FALSE(Dm().SettingsFile().AkceptNaleznoscKlient);
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Wczytanie zasad przetwarzania z pliku:\r\n" + config.string()));
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Zmiana katalogu roboczego:\r\n" + (files / "praca").string()));

    ClickSwitch(Window().Switches(), 2);
    EXPECT_EQ(ShownStates(), (std::vector<int>{3, 3, 2, 3}));
    EXPECT_EQ(Dm().Przelaczniki().SwitchesToObjectList(), app::CRM_Faktura);

    // A cancelled dialog changes nothing.
    dialogs->OpenAnswer.clear();
    const size_t entries = Dm().Log().Entries().size();
    Window().OpenButton()->click();
    EXPECT_EQ(Dm().Log().Entries().size(), entries);
    EXPECT_EQ(ShownStates(), (std::vector<int>{3, 3, 2, 3}));
}

TEST_F(SwitchesAndConfigurationTest, UnreadableConfigurationIsReportedAndChangesNothing) {
    test::TempDir files;
    const auto broken = files / "zepsuty.xml";
    // A truncated XML document: the load is logged as an event first, then the read fails with an
    // error, and the work directory keeps its earlier value.
    test::WriteFileBytes(broken, "<classes><class classname=");
    StartAndShow();
    const std::string workDirectory = Dm().SettingsFile().WorkDirectory;
    dialogs->OpenAnswer = broken.string();
    Window().OpenButton()->click();
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Wczytanie zasad przetwarzania z pliku:\r\n" + broken.string()));
    EXPECT_TRUE(Logged(core::LogLevel::Error,
                       "Błąd ładowania pliku konfiguracyjnego o nazwie " + broken.string()));
    EXPECT_EQ(Dm().SettingsFile().WorkDirectory, workDirectory);
}

// Of the three loaded bits only ERP_Klient has a switch, so row 0 shows 2 and the rest show 3;
// saving writes the set recomputed from the switches, which drops ERP_Produkt and ERP_Naleznosc,
// while the work directory survives the round trip.
TEST_F(SwitchesAndConfigurationTest, SaveAfterLoadingErpProduktWritesOnlySwitchBits) {
    test::TempDir files;
    const auto loaded = files / "wejscie.xml";
    const auto saved = files / "wyjscie.xml";
    WriteConfiguration(loaded, app::ERP_Produkt | app::ERP_Klient | app::ERP_Naleznosc,
                       (files / "praca").string(), true);

    StartAndShow();
    dialogs->OpenAnswer = loaded.string();
    Window().OpenButton()->click();
    EXPECT_EQ(ShownStates(), (std::vector<int>{2, 3, 3, 3}));
    dialogs->SaveAnswer = saved.string();
    Window().SaveButton()->click();
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Zapisanie zasad przetwarzania do pliku:\r\n" + saved.string()));

    const std::string bytes = test::ReadFileBytes(saved);
    EXPECT_NE(bytes.find(">ERP_Klient<"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("ERP_Produkt"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("ERP_Naleznosc"), std::string::npos) << bytes;
    app::TSettingsFile back;
    ASSERT_TRUE(back.Load(saved.string()));
    EXPECT_EQ(back.ObjectList, app::ERP_Klient);
    EXPECT_EQ(back.WorkDirectory, (files / "praca").string());

    // A file that cannot be written gets an error entry besides the usual one.
    const auto nowhere = files / "brak" / "plik.xml";
    dialogs->SaveAnswer = nowhere.string();
    Window().SaveButton()->click();
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Zapisanie zasad przetwarzania do pliku:\r\n" + nowhere.string()));
    EXPECT_TRUE(Logged(core::LogLevel::Error,
                       "Błąd zapisu pliku konfiguracyjnego o nazwie " + nowhere.string()));
}

TEST_F(SwitchesAndConfigurationTest, ChooserAndReceivablesOption) {
    test::TempDir files;
    StartAndShow();
    dialogs->DirectoryAnswer = files.Path().string();
    Window().ChooserButton()->click();
    EXPECT_EQ(Dm().SettingsFile().WorkDirectory, files.Path().string());
    EXPECT_EQ(Window().WorkDirectoryField()->text().toStdString(), files.Path().string());
    // This entry has a space before the line break, unlike the entry logged when a configuration
    // is opened.
    EXPECT_TRUE(
        Logged(core::LogLevel::Event, "Zmiana katalogu roboczego: \r\n" + files.Path().string()));

    // A cancelled directory dialog leaves the previously chosen directory in place.
    dialogs->DirectoryAnswer.clear();
    Window().ChooserButton()->click();
    EXPECT_EQ(Dm().SettingsFile().WorkDirectory, files.Path().string());

    // The option starts checked, so the first click clears AkceptNaleznoscKlient and the second
    // sets it again.
    Window().ReceivablesOption()->click();
    EXPECT_FALSE(Dm().SettingsFile().AkceptNaleznoscKlient);
    Window().ReceivablesOption()->click();
    EXPECT_TRUE(Dm().SettingsFile().AkceptNaleznoscKlient);
}

TEST_F(SwitchesAndConfigurationTest, StartAndIdleActionsDisabledWithoutConnections) {
    // Without this directory start-up leaves the connections not ready, which disables the four
    // buttons while the receivables option stays enabled.
    std::filesystem::remove_all(inst.Path("Transformacje"));
    StartAndShow();
    ASSERT_FALSE(Dm().ConnectionsReady);
    gui::TF_Main& w = Window();
    for (QPushButton* b : {w.StartButton(), w.SaveButton(), w.OpenButton(), w.ChooserButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w.ReceivablesOption()->isEnabled());
    // The switches are still there and clickable.
    EXPECT_EQ(ShownStates(), (std::vector<int>{2, 2, 2, 2}));
    ClickSwitch(w.Switches(), 0);
    EXPECT_EQ(ShownStates(), (std::vector<int>{3, 2, 2, 2}));

    // Neither the actions nor a click on Start run anything: no run entry is logged and no dialog
    // is opened.
    w.StartAction()->trigger();
    w.SaveAction()->trigger();
    QTest::mouseClick(w.StartButton(), Qt::LeftButton);
    EXPECT_EQ(CountStartingWith("Rozpoczęcie procesu przetwarzania"), 0);
    EXPECT_EQ(dialogs->Asked, 0);
}

TEST_F(SwitchesAndConfigurationTest, CtrlAltVListsTheVersions) {
    StartAndShow();
    gui::TF_Main& w = Window();
    // The expected line names the running executable by the last path segment of its file path.
    const std::string versionPrefix =
        "Plik: " + QCoreApplication::applicationFilePath().section('/', -1).toStdString() +
        "  wersja: ";
    struct Case {
        QWidget* Target;
        Qt::KeyboardModifiers Modifiers;
        int Key;
        bool Lists;
    } cases[] = {
        {w.LogView(), Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, true},
        {w.Switches(), Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, true},
        {w.WorkDirectoryField(), Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, true},
        {w.StartButton(), Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, true},
        {&w, Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, true},
        {w.LogView(), Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_V, false},
        {w.LogView(), Qt::ControlModifier, Qt::Key_V, false},
        {w.LogView(), Qt::AltModifier, Qt::Key_V, false},
        {w.LogView(), Qt::ControlModifier | Qt::AltModifier, Qt::Key_B, false},
    };
    // Each case compares counts taken just before and just after its own key press, so entries
    // listed by earlier cases do not affect it; only Ctrl+Alt+V, with no Shift, lists versions,
    // whichever widget has the key.
    for (const Case& c : cases) {
        const int before = CountStartingWith(versionPrefix);
        QTest::keyClick(c.Target, static_cast<Qt::Key>(c.Key), c.Modifiers);
        EXPECT_EQ(CountStartingWith(versionPrefix), before + (c.Lists ? 1 : 0))
            << c.Target->metaObject()->className() << " " << c.Modifiers.toInt();
    }
    // The rules file's version note is listed too.
    EXPECT_GE(CountStartingWith("Plik: ObjectRules.xml  "), 1);
}
