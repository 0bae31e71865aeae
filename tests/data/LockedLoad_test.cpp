// A screen that reads its record, lines or settings while another program holds the file: the
// failed read is told, and what was not read is never written back when the user saves, moves
// on or closes once the file is free again.
#include "cases/BaikyakuDialogModel.h"
#include "cases/CaseFolder.h"
#include "cases/TitleEntryModel.h"
#include "data/DbError.h"
#include "data/DigitSettings.h"
#include "data/TableClasses.h"
#include "entry/EntrySampleCase.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"
#include "maintenance/FolderList.h"
#include "support/DatabaseContent.h"
#include "support/HeldDatabaseFile.h"

#include <functional>
#include <memory>

namespace {

const QString kBusy = QStringLiteral("他のプログラムが使用中");

// Folder 1 holds a sample case, a title, digit settings other than the defaults and its row in
// the folder list.
class LockedLoads : public CaseFolder {
protected:
    void SetUp() override {
        CaseFolder::SetUp();
        caseCode = WriteSampleEntryCase(folder);
        ASSERT_NE(caseCode, 0);
        TitleEntryModel title;
        ASSERT_TRUE(title.Open(folder));
        title.title = QStringLiteral("令和5年度 評価分");
        title.kenCode = 13;
        title.kenName = QStringLiteral("東京都");
        ASSERT_TRUE(title.Save());
        DigitSettings settings;
        ASSERT_TRUE(settings.Open(folder));
        QList<DigitSettings::Row> rows = settings.Load();
        for (DigitSettings::Row &row : rows) row.keta += 1;
        ASSERT_TRUE(settings.Save(rows));
        ASSERT_TRUE(FolderList::UpdateCatalogueRow(1));
        messages.clear();
    }

public:
    using CaseFolder::folder;
    using CaseFolder::messages;

    QString titleFile() const { return folder + QStringLiteral("frmFile.mdb"); }
    QString optionsFile() const { return folder + QStringLiteral("Options.mdb"); }
    QString caseFile() const { return folder + QStringLiteral("QvHyoka.mdb"); }
    QString catalogueFile() const { return DataFolders::DatRoot() + QStringLiteral("frmFile.mdb"); }

    // The first record an entry screen lists for the sample case.
    qint32 firstListed(const EntryScreenDefinition &definition) {
        EntryScreenModel model(definition);
        if (!model.Open(folder, caseCode)) return 0;
        const std::vector<EntryListRow> rows = model.ListRows();
        return rows.empty() ? 0 : rows.front().code;
    }

    qint32 caseCode = 0;
};

// What the user does with one screen: opens it (before the other program takes the file), shows
// the record while the file is held (true when it was shown), and saves, moves on or closes once
// the file is free.
struct Steps {
    std::function<bool()> load;
    std::function<void()> leave;
};

struct Screen {
    const char *what;
    QString (LockedLoads::*held)() const;  // the file the other program holds
    QString (LockedLoads::*kept)() const;  // the file whose rows must stay as they were
    std::function<Steps(LockedLoads &)> open;
};

Steps EntryScreenSteps(LockedLoads &test, EntryScreenDefinition (*definition)()) {
    auto model = std::make_shared<EntryScreenModel>(definition());
    const qint32 code = test.firstListed(definition());
    EXPECT_TRUE(model->Open(test.folder, test.caseCode));
    EXPECT_NE(code, 0);
    QStringList *messages = &test.messages;
    return {[model, code, messages] {
                ErrorInfo error;
                const bool loaded = model->Load(code, &error);
                messages->append(error.description);
                return loaded;
            },
            [model] {
                // Moving to another record or closing saves the one shown first.
                EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::NothingShown);
                model->Close();
            }};
}

class LockedEntryLoads : public LockedLoads {
public:
    static const std::vector<Screen> &screens() {
        static const std::vector<Screen> list = [] {
            std::vector<Screen> screens = {
                {"the title screen", &LockedLoads::titleFile, &LockedLoads::titleFile,
                 [](LockedLoads &test) -> Steps {
                     auto model = std::make_shared<TitleEntryModel>();
                     EXPECT_TRUE(model->Open(test.folder));
                     return {[model] { return model->Load(1); },
                             [model] {
                                 model->Save();
                                 model->Close();
                             }};
                 }},
                {"the digit-settings screen", &LockedLoads::optionsFile, &LockedLoads::optionsFile,
                 [](LockedLoads &test) -> Steps {
                     auto model = std::make_shared<DigitSettings>();
                     EXPECT_TRUE(model->Open(test.folder));
                     auto rows = std::make_shared<QList<DigitSettings::Row>>();
                     QStringList *messages = &test.messages;
                     return {[model, rows, messages] {
                                 QString error;
                                 *rows = model->Load(&error);
                                 messages->append(error);
                                 return error.isEmpty();
                             },
                             [model, rows, messages] {
                                 QString error;
                                 model->Save(*rows, &error);
                                 messages->append(error);
                                 model->Close();
                             }};
                 }},
                {"the folder list taking a folder's title", &LockedLoads::titleFile, &LockedLoads::catalogueFile,
                 [](LockedLoads &test) -> Steps {
                     QStringList *messages = &test.messages;
                     return {[messages] {
                                 QString error;
                                 const bool updated = FolderList::UpdateCatalogueRow(1, &error);
                                 messages->append(error);
                                 return updated;
                             },
                             [] {}};
                 }},
                {"an entry screen opened while the digit settings are held", &LockedLoads::optionsFile, &LockedLoads::caseFile,
                 [](LockedLoads &test) -> Steps {
                     auto model = std::make_shared<EntryScreenModel>(LandEntryDefinition());
                     const qint32 code = test.firstListed(LandEntryDefinition());
                     const QString folder = test.folder;
                     const qint32 caseCode = test.caseCode;
                     QStringList *messages = &test.messages;
                     return {[model, folder, caseCode, code, messages] {
                                 ErrorInfo error;
                                 const bool shown = model->Open(folder, caseCode, &error) && model->Load(code, &error);
                                 messages->append(error.description);
                                 return shown;
                             },
                             [model] {
                                 model->Save();
                                 model->Close();
                             }};
                 }},
            };
            // The entry screens over the same frame, with and without grids of lines.
            const std::vector<std::pair<const char *, EntryScreenDefinition (*)()>> entries = {
                {"the sale-group screen", SaleGroupEntryDefinition}, {"the sale-result screen", SaleResultEntryDefinition},
                {"the land screen", LandEntryDefinition},            {"the ground-rent screen", GroundRentEntryDefinition},
                {"the building screen", BuildingEntryDefinition},    {"the condominium screen", CondominiumEntryDefinition},
                {"the coefficient screen", CoefficientEntryDefinition},
            };
            for (const auto &[what, definition] : entries)
                screens.push_back({what, &LockedLoads::caseFile, &LockedLoads::caseFile, [definition](LockedLoads &test) {
                                       return EntryScreenSteps(test, definition);
                                   }});
            return screens;
        }();
        return list;
    }
};

TEST_F(LockedEntryLoads, AReadThatFailsUnderAnotherProgramsLockIsToldAndNothingUnreadIsWrittenBack) {
    for (const Screen &screen : screens()) {
        SCOPED_TRACE(screen.what);
        const QString kept = (this->*screen.kept)();
        const QString before = DatabaseContent(kept);
        Steps steps = screen.open(*this);
        messages.clear();
        HeldDatabaseFile other((this->*screen.held)());
        ASSERT_TRUE(other.isHeld());
        EXPECT_FALSE(steps.load());
        EXPECT_TRUE(messages.join(u'\n').contains(kBusy)) << messages.join(u'\n').toStdString();
        other.release();
        steps.leave();
        EXPECT_TRUE(DatabaseContent(kept) == before) << "the stored rows are kept";
    }
}

// The Western dates a save stores come from the era master: held by another program, it stops
// the save instead of giving every date the year of an unknown era.
TEST_F(LockedLoads, ASaveWhileTheEraMasterIsHeldIsRefusedAndStoresNoDate) {
    EntryScreenModel model(SaleGroupEntryDefinition());
    ASSERT_TRUE(model.Open(folder, caseCode));
    ASSERT_TRUE(model.Load(firstListed(SaleGroupEntryDefinition())));
    const QString before = DatabaseContent(caseFile());
    {
        HeldDatabaseFile other(Folders().mstFolder + QStringLiteral("QvMST.mdb"));
        ASSERT_TRUE(other.isHeld());
        ErrorInfo error;
        EXPECT_EQ(model.Save(&error), EntryScreenModel::SaveResult::Failed);
        EXPECT_TRUE(error.description.contains(kBusy)) << error.description.toStdString();
    }
    EXPECT_TRUE(DatabaseContent(caseFile()) == before);
    EXPECT_EQ(model.Save(), EntryScreenModel::SaveResult::Saved);
}

// A new sale group takes its case's valuation date; with the era master held it takes the case's
// own Western date rather than one worked out from no eras.
TEST_F(LockedLoads, ANewSaleGroupWhileTheEraMasterIsHeldTakesItsCasesWesternDate) {
    BaikyakuDialogModel dialog;
    ASSERT_TRUE(dialog.Open(DialogMode::New, folder, caseCode, 0));
    dialog.group = QStringLiteral("Z");
    qint32 added = 0;
    {
        HeldDatabaseFile other(Folders().mstFolder + QStringLiteral("QvMST.mdb"));
        ASSERT_TRUE(other.isHeld());
        added = dialog.Commit({});
    }
    ASSERT_NE(added, 0) << messages.join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_HYOKA_YYYYMMDD FROM T_BAIKYAKU WHERE F_CODE=?"), {added}).toStdString(),
              scalar(QStringLiteral("SELECT F_HYOKA_YYYYMMDD FROM T_JIKEN WHERE F_CODE=?"), {caseCode}).toStdString());
}

// A table class whose first read met the lock reads its rows once the file is free: the failed
// read is not remembered as a missing table.
TEST_F(LockedLoads, ATableReadThatMetTheLockIsToldApartFromNoRowAndNotRemembered) {
    DatabasePtr connection;
    ASSERT_TRUE(OpenDatabaseByKind(connection, folder, DatabaseKind::kCase, false));
    ClsTJiken row;
    row.SetCode(caseCode);
    ErrorInfo error;
    {
        HeldDatabaseFile other(caseFile());
        ASSERT_TRUE(other.isHeld());
        EXPECT_FALSE(row.ReadPrimary(*connection, &error));
        EXPECT_EQ(error.number, DbError::kLocked);
        EXPECT_TRUE(LastConnectionError(*connection).description.contains(kBusy));
    }
    EXPECT_TRUE(row.ReadPrimary(*connection, &error));
    EXPECT_FALSE(error.isError());
    row.SetCode(caseCode + 1000);
    EXPECT_FALSE(row.ReadPrimary(*connection, &error));
    EXPECT_FALSE(error.isError()) << "no row is no error";
    CloseDatabase(connection, false);
}

// The engine's table and column look-ups: a lock is told, and what it hid is read afterwards.
TEST_F(LockedLoads, TableAndColumnLookUpsThatMetTheLockAreToldAndNotRemembered) {
    std::unique_ptr<SqliteDatabase> connection = SqliteDatabase::open(caseFile(), SqliteDatabase::Mode::ReadWrite);
    ASSERT_TRUE(connection);
    {
        HeldDatabaseFile other(caseFile());
        ASSERT_TRUE(other.isHeld());
        connection->clearError();
        EXPECT_FALSE(connection->tableExists(QStringLiteral("T_JIKEN")));
        EXPECT_EQ(connection->lastError().number, DbError::kLocked);
        connection->clearError();
        EXPECT_TRUE(connection->columnsOf(QStringLiteral("T_JIKEN")).isEmpty());
        EXPECT_EQ(connection->lastError().number, DbError::kLocked);
    }
    EXPECT_TRUE(connection->tableExists(QStringLiteral("T_JIKEN")));
    EXPECT_TRUE(connection->columnsOf(QStringLiteral("T_JIKEN")).contains(QStringLiteral("F_CODE")));
}

}  // namespace
