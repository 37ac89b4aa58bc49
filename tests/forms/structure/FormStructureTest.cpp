// The form layout: the column definition grammar, the stored title's TAB, the four tables with
// quotes doubled and whole-layout saves in one transaction, the choice of the open form and the
// deletion of a form with its print style.

#include "tests/forms/support/FormsFixture.h"

namespace {

// Checks the layout from its smallest part up to the stored whole. The first tests work on single
// column records in memory: a definition text taken apart, one built from its parts, and the type
// number that combines field and visibility. The fixture tests then save layouts through the form
// tables and read them back, with Layout supplying a small layout that puts one row into each of
// the four tables. Triggers that refuse a write or a deletion stand in for a failing database, and
// row counts afterwards show whether the transaction was undone as a whole.
struct ParseCase {
    const char* definition;
    const char* title;
    const char* type;
    const char* align;
    int kind;
    const char* formula;
    int scale;
    int total;
};

TEST(FormColumnRecordTest, ParseDefinitionReadsTheSixParts) {
    // In a two-character fourth part the first character is the total and the second the kind: 22
    // gives 2 and 2, 02 gives 0 and 2. With one or three characters the total keeps its default,
    // which is 1 for the NUMBER cases. The PERCENT case has total 0 in spite of its 11. Text that
    // is no number reads as 0, as with 1x and abc, while an unknown alignment such as x is passed
    // on unchanged. The formula is everything after the fifth slash, so #c1/#c2 keeps its own
    // slash.
    const ParseCase cases[] = {
        {"摘要", "摘要", "MDBSTRING", "LEFT", 0, "", 0, 0},
        {"借方/NUMBER/RIGHT", "借方", "NUMBER", "RIGHT", 0, "", 0, 1},
        {"比率/PERCENT/RIGHT/11", "比率", "PERCENT", "RIGHT", 1, "", 0, 0},
        // One character sets only the column kind; three take the last as the kind.
        {"T/NUMBER/RIGHT/2", "T", "NUMBER", "RIGHT", 2, "", 0, 1},
        {"T/NUMBER/RIGHT/002", "T", "NUMBER", "RIGHT", 2, "", 0, 1},
        {"T//RIGHT", "T", "MDBSTRING", "RIGHT", 0, "", 0, 0},
        {"T/NUMBER/RIGHT/02/0/#c1/#c2", "T", "NUMBER", "RIGHT", 2, "#c1/#c2", 0, 0},
        {"金额/NUMBER/RIGHT/22/-4/#c1*2", "金额", "NUMBER", "RIGHT", 2, "#c1*2", -4, 2},
        {"/NUMBER/x/1x/abc/", "", "NUMBER", "x", 0, "", 0, 1},
    };
    for (const ParseCase& c : cases) {
        FormColumnRecord column;
        column.sFormula = QString::fromUtf8(c.definition);
        QString title, type, align, formula;
        // No case expects -1, so an output that ParseDefinition leaves unset shows up as a
        // mismatch.
        int kind = -1, scale = -1, total = -1;
        column.ParseDefinition(title, type, align, kind, formula, scale, total);
        SCOPED_TRACE(c.definition);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(type, QString::fromUtf8(c.type));
        EXPECT_EQ(align, QString::fromUtf8(c.align));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(formula, QString::fromUtf8(c.formula));
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(total, c.total);
    }
}

TEST(FormColumnRecordTest, BuildDefinitionWritesTheTextAndClearsTheFieldOfFormulaColumns) {
    FormColumnRecord column;
    column.nType = 105;
    column.BuildDefinition(QStringLiteral("T"), QStringLiteral("NUMBER"), QStringLiteral("RIGHT"),
                           0, QString(), 0, 1);
    // The fourth part is written as total, then kind: total 1 and kind 0 give 10. Kind 0 also
    // leaves the type at 105, field 5 and shown.
    EXPECT_EQ(column.sFormula, QStringLiteral("T/NUMBER/RIGHT/10/0/"));
    EXPECT_EQ(column.nType, 105);
    column.BuildDefinition(QStringLiteral("T"), QString(), QString(), 3, QString(), 0, 1);
    // Empty type and alignment are written as STRING and LEFT. Kind 3 and total 1 both end up as 0
    // in this text.
    EXPECT_EQ(column.sFormula, QStringLiteral("T/STRING/LEFT/00/0/"));
    // A title with "%1" stays as written.
    column.BuildDefinition(QStringLiteral("率%1"), QStringLiteral("NUMBER"), QStringLiteral("MID"),
                           2, QStringLiteral("#c1/#c2"), -2, 2);
    // Filling a pattern with chained arg() calls would take the title's %1 for a placeholder and
    // put a later part there.
    EXPECT_EQ(column.sFormula, QStringLiteral("率%1/NUMBER/MID/22/-2/#c1/#c2"));
    // The column now has kind 2 and a formula, so the field id is dropped, but the 100 that marks
    // it as shown remains.
    EXPECT_EQ(column.nType, 100);
}

// nType: the field id in its last two digits, and 100 more when the column is shown.
TEST(FormColumnRecordTest, TheTypeTellsTheFieldAndWhetherTheColumnIsShown) {
    struct Case {
        int type;
        int field;
        bool shown;
        int hidden;    // the type once hidden
        int revealed;  // ... once shown
    };
    const Case cases[] = {
        {0, 0, false, 0, 100},     // a column of the layout's own, hidden
        {100, 0, true, 0, 100},    // ... shown
        {5, 5, false, 5, 105},     //
        {105, 5, true, 5, 105},    //
        {199, 99, true, 99, 199},  //
        {99, 99, false, 99, 199},  //
    };
    CFormStructure layout;
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FormColumnRecord column;
        column.nType = c.type;
        EXPECT_EQ(column.FieldId(), c.field);
        EXPECT_EQ(column.IsShown(), c.shown);
        // Added before SetShown changes the type, so the count at the end is about the types in
        // the table: 100, 105 and 199 are shown, three of six.
        layout.m_columns.Add(column);
        shown += c.shown;
        // Hiding and showing run on every case, including those already in that state. Hiding 5
        // leaves 5 and showing 105 leaves 105, so the 100 is never taken off or added twice.
        column.SetShown(false);
        EXPECT_EQ(column.nType, c.hidden);
        column.SetShown(true);
        EXPECT_EQ(column.nType, c.revealed);
    }
    EXPECT_EQ(layout.ShownColumnCount(), shown);
}

class FormStructureTest : public FormsFixture {
protected:
    // Only builds the layout; nothing is stored until a test saves it. One title, one column, one
    // head cell and one note make exactly one row in each of the four tables, which the row counts
    // in the tests rely on. The column, the head cell and the note each carry a single quote,
    // which would end the SQL text early if it were not doubled.
    CFormStructure Layout(int flag, int form) {
        CFormStructure layout;
        layout.SetKey(&Db(), flag, form);
        layout.m_sTitle = QStringLiteral("月报");
        layout.m_nTopNum = 2;
        layout.m_columns.Add(Column(101, 1010, 2, QStringLiteral("它's/STRING/LEFT")));
        FormHeadCellRecord cell;
        cell.Set(1, 1, 1, 2, QStringLiteral("栏'头"));
        layout.m_headCells.Add(cell);
        FormHeadNoteRecord note;
        note.Set(0, 0, 1050, 1, 1, QStringLiteral("单位"), QStringLiteral("O'Neil"));
        layout.m_notes.Add(note);
        return layout;
    }
};

TEST_F(FormStructureTest, AStoredTitleWithATabLoadsAsPerPageSumsAndStoresBack) {
    Db().Execute(
        QStringLiteral("Insert into QvFormList(nFlag,nForm,sFna,nOpen,nTopNum) "
                       "Values(201,3,'\t月报',1,2)"));
    CFormStructure layout;
    layout.SetKey(&Db(), 201, 3);
    ASSERT_EQ(layout.Load(), 1);
    EXPECT_EQ(layout.m_sTitle, QStringLiteral("月报"));
    EXPECT_EQ(layout.m_bPageSums, 1);
    EXPECT_EQ(layout.m_nTopNum, 2);
    // Changing the number before SaveAll writes the same layout as form 4, so the query below
    // reads a title that SaveAll stored and not the row inserted by hand.
    layout.m_nForm = 4;
    layout.SaveAll();
    EXPECT_EQ(
        QuerySingleText(Db(), QStringLiteral("Select Trim(sFna) From QvFormList Where nForm=4")),
        QStringLiteral("\t月报"));
    // No form 9 is stored. Load returns 0, and the title is empty instead of still showing the
    // previous form's 月报.
    layout.SetKey(&Db(), 201, 9);
    EXPECT_EQ(layout.Load(), 0);
    EXPECT_EQ(layout.m_sTitle, QString());
}

TEST_F(FormStructureTest, QuotedTextsRoundTripAndNotesComeBackByPositionWithinARow) {
    CFormStructure layout = Layout(201, 0);
    FormHeadNoteRecord note;
    note.Set(0, 0, 1520, 0, 0, QStringLiteral("右"), QStringLiteral("b"));
    // The notes are put in out of order on purpose. Before saving the list reads 脚, 右, 单位, 左, so
    // the order checked after loading cannot be the order of insertion.
    layout.m_notes.InsertAt(0, note);
    note.Set(0, 0, 1505, 0, 0, QStringLiteral("左"), QStringLiteral("a"));
    layout.m_notes.Add(note);
    note.Set(1, 0, 1001, 1, 0, QStringLiteral("脚"), QStringLiteral("c"));
    layout.m_notes.InsertAt(0, note);
    layout.SaveAll();

    CFormStructure loaded;
    loaded.SetKey(&Db(), 201, 0);
    // Load reads the form's own record; columns, head cells and notes each have their own call,
    // which returns the number of rows read.
    ASSERT_EQ(loaded.Load(), 1);
    EXPECT_EQ(loaded.LoadColumns(), 1);
    EXPECT_EQ(loaded.LoadHeadCells(), 1);
    EXPECT_EQ(loaded.LoadNotes(), 4);
    EXPECT_EQ(loaded.m_columns[0].sFormula, QStringLiteral("它's/STRING/LEFT"));
    EXPECT_EQ(loaded.m_headCells[0].sWords, QStringLiteral("栏'头"));
    QStringList order;
    for (const FormHeadNoteRecord& n : loaded.m_notes) order << n.sNote;
    // 左 and 右 share a row and are ordered by 1505 and 1520. 单位 follows in spite of its smaller
    // 1050 because its row comes later, and 脚 is last because its first value is 1 where the
    // others have 0.
    EXPECT_EQ(order, (QStringList{"左", "右", "单位", "脚"}));
    EXPECT_EQ(loaded.m_notes[2].sWords, QStringLiteral("O'Neil"));
    EXPECT_EQ(loaded.GetNoteRowCount(1, false), 1);
    EXPECT_EQ(loaded.GetNoteRowCount(0, false), 1);
    EXPECT_EQ(CFormStructure().GetNoteRowCount(0, true), 0);

    // A copy is equal until one element differs; the database is not compared.
    CFormStructure copy(loaded);
    // The pointer is the only difference between the two at this point, so IsChanged has to pass
    // over it.
    copy.m_pDatabase = nullptr;
    EXPECT_FALSE(copy.IsChanged(loaded));
    // Changing one number in the last note is enough, so the comparison has to go into the
    // elements and not just their counts.
    copy.m_notes[3].nColPecent += 1;
    EXPECT_TRUE(copy.IsChanged(loaded));
}

TEST_F(FormStructureTest, AFailedSaveLeavesNoRowsOfTheLayout) {
    // The notes table refuses every row: nothing of the layout may stay.
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QvFormHeadNote BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    // The flag 202 keeps the counts below apart from layouts stored under 201.
    CFormStructure layout = Layout(202, 5);
    EXPECT_THROW(layout.SaveAll(), platform::db::DbException);
    // Title, column and head cell would all be accepted on their own. Zero rows in their tables
    // show that SaveAll undoes them together with the refused note.
    for (const char* table : {"QvFormList", "QvFormFormula", "QvFormTopWord", "QvFormHeadNote"})
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1 Where nFlag=202")
                            .arg(QLatin1String(table))),
                  0)
            << table;
}

TEST_F(FormStructureTest, SelectOpenFormStoresForm0OrLeavesTheFirstOpenFormOpen) {
    // Built but not saved, so flag 203 has no stored form yet and SelectOpenForm has to store one
    // itself.
    CFormStructure layout = Layout(203, 7);
    layout.SelectOpenForm();
    // The layout moves from number 7 to 0 and is stored as the open form. The single column row
    // counted below shows that its columns were stored with it.
    EXPECT_EQ(layout.m_nForm, 0);
    EXPECT_EQ(
        Count(QStringLiteral("Select Max(nOpen) From QvFormList Where nFlag=203 And nForm=0")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormFormula Where nFlag=203")), 1);

    for (int form : {1, 2}) {
        CFormStructure other = Layout(203, form);
        // Forms 1 and 2 are both stored as open, a state that LoadOpenForm has to reduce to one.
        other.m_nOpen = 1;
        other.SaveAll();
    }
    Db().Execute(QStringLiteral("Update QvFormList Set nOpen=0 Where nFlag=203 And nForm=0"));
    CFormStructure chooser;
    chooser.SetKey(&Db(), 203, 0);
    EXPECT_EQ(chooser.LoadOpenForm(), 1);
    // With form 0 closed, the lowest open number wins. Form 1 stays open and form 2 is closed,
    // which leaves one open row for the flag.
    EXPECT_EQ(chooser.m_nForm, 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=203 And nOpen=1")),
              1);
    EXPECT_EQ(
        Count(QStringLiteral("Select Max(nOpen) From QvFormList Where nFlag=203 And nForm=1")), 1);

    Db().Execute(QStringLiteral("Update QvFormList Set nOpen=0 Where nFlag=203"));
    // With every form closed the choice falls back to form 0, although the chooser still stood at
    // form 1, and form 0 is marked open again.
    chooser.SelectOpenForm();
    EXPECT_EQ(chooser.m_nForm, 0);
    EXPECT_EQ(
        Count(QStringLiteral("Select Max(nOpen) From QvFormList Where nFlag=203 And nForm=0")), 1);
}

TEST_F(FormStructureTest, DeleteFormRemovesTheLayoutAndItsPrintStyleOnly) {
    // Form 4 is the control: it gets the same rows as form 3 and must keep all of them.
    Layout(201, 3).SaveAll();
    Layout(201, 4).SaveAll();
    for (int form : {3, 4}) {
        // The print style tables know the form by its number as text in SFIELDMODE, not by an
        // nForm column, so a deletion has to match both kinds of key.
        Db().Execute(QStringLiteral("Insert Into FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) "
                                    "Values(201,'%1',1,10)")
                         .arg(form));
        Db().Execute(
            QStringLiteral("Insert Into QVPAGESET(NFLAG,SFIELDMODE) Values(201,'%1')").arg(form));
        Db().Execute(
            QStringLiteral("Insert Into QVFONT(NFLAG,SFIELDMODE) Values(201,'%1')").arg(form));
    }
    // A refusal half way keeps every row: the deletion is one transaction.
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON QVFONT BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(CFormStructure::DeleteForm(201, 3, &Db()), platform::db::DbException);
    // One form table and one print style table are checked, because the deletion covers both
    // groups and the refusal has to bring back either.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nForm=3")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From FIELDWIDTH Where SFIELDMODE='3'")), 1);
    // The trigger has to go before the second attempt, which would otherwise be refused in the
    // same way.
    Db().Execute(QStringLiteral("DROP TRIGGER refuse"));

    CFormStructure::DeleteForm(201, 3, &Db());
    for (const char* table : {"QvFormList", "QvFormFormula", "QvFormTopWord", "QvFormHeadNote"}) {
        EXPECT_EQ(
            Count(
                QStringLiteral("Select Count(*) From %1 Where nForm=3").arg(QLatin1String(table))),
            0);
        EXPECT_EQ(
            Count(
                QStringLiteral("Select Count(*) From %1 Where nForm=4").arg(QLatin1String(table))),
            1);
    }
    for (const char* table : {"FIELDWIDTH", "QVPAGESET", "QVFONT"}) {
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1 Where SFIELDMODE='3'")
                            .arg(QLatin1String(table))),
                  0)
            << table;
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1 Where SFIELDMODE='4'")
                            .arg(QLatin1String(table))),
                  1)
            << table;
    }
}

}  // namespace
