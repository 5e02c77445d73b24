// The statements other than queries, as sql_reader.h reads them.

#include "platform/ado/sql_reader.h"

#include <algorithm>
#include <iterator>

namespace ado::sqlparse {
namespace {

// Words that start a statement: after an IF's statement another may follow on its line.
constexpr const char *kStarters[] = {"SELECT",
                                     "INSERT",
                                     "UPDATE",
                                     "DELETE",
                                     "CREATE",
                                     "ALTER",
                                     "DROP",
                                     "IF",
                                     "BEGIN",
                                     "COMMIT",
                                     "ROLLBACK",
                                     "SET",
                                     "TRUNCATE",
                                     "WITH"};

// Statements of the server that this engine does not run.
constexpr const char *kUnsupported[] = {"EXEC",    "EXECUTE", "DECLARE",   "PRINT",      "GRANT",      "REVOKE",
                                        "DENY",    "MERGE",   "WHILE",     "RETURN",     "SAVE",       "USE",
                                        "GOTO",    "WAITFOR", "RAISERROR", "THROW",      "BREAK",      "CONTINUE",
                                        "OPEN",    "FETCH",   "CLOSE",     "DEALLOCATE", "BULK",       "BACKUP",
                                        "RESTORE", "DBCC",    "KILL",      "CHECKPOINT", "RECONFIGURE"};

bool oneOf(QStringView word, const auto &words)
{
    return std::any_of(std::begin(words), std::end(words), [&](const char *w) {
        return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

std::vector<Node> Reader::statements()
{
    std::vector<Node> out;
    while (!atEnd()) {
        if (acceptPunct(";"))
            continue;
        if (!out.empty()) {
            // The server reads on past a statement; this engine only past an IF's.
            const bool word = kindAt(m_i) == SqlLexeme::Word;
            if (!word || !(oneOf(current(), kStarters) || oneOf(current(), kUnsupported)))
                fail();
            if (out.front().kind != Kind::If)
                unsupported(QStringLiteral("a statement written after another on its line without ';' (%1)")
                                .arg(current().toString().toUpper()));
        }
        out.push_back(statement());
    }
    return out;
}

Node Reader::statement()
{
    Deeper deeper(*this);
    if (atEnd())
        fail();
    if (isWord("SELECT") || isPunct("("))
        return query();
    if (isWord("WITH"))
        return with();
    if (isWord("INSERT"))
        return insert();
    if (isWord("UPDATE"))
        return update();
    if (isWord("DELETE"))
        return deleteStatement();
    if (isWord("IF"))
        return ifStatement();
    if (isWord("BEGIN"))
        return isWord("TRAN", 1) || isWord("TRANSACTION", 1) ? transaction(Kind::Begin) : statementOrBlock();
    if (isWord("COMMIT"))
        return transaction(Kind::Commit);
    if (isWord("ROLLBACK"))
        return transaction(Kind::Rollback);
    if (isWord("SET"))
        return option();
    if (isWord("TRUNCATE")) {
        Node n = open(Kind::Truncate);
        ++m_i;
        expect("TABLE");
        n.name = dotted();
        return close(n);
    }
    if (isWord("CREATE"))
        return create();
    if (isWord("ALTER"))
        return alter();
    if (isWord("DROP"))
        return drop();
    // A word the server does not reserve would be a procedure's name.
    if (kindAt(m_i) == SqlLexeme::Word && (oneOf(current(), kUnsupported) || !isReserved(m_i)))
        unsupported(current().toString().toUpper());
    fail();
}

Node Reader::statementOrBlock()
{
    if (!isWord("BEGIN") || isWord("TRAN", 1) || isWord("TRANSACTION", 1))
        return statement();
    Deeper deeper(*this);
    Node n = open(Kind::Block);
    ++m_i;
    while (!isWord("END")) {
        if (acceptPunct(";"))
            continue;
        n.kids.push_back(statement());
    }
    if (n.kids.empty())
        fail();
    ++m_i;
    return close(n);
}

Node Reader::ifStatement()
{
    Node n = open(Kind::If);
    expect("IF");
    n.kids.push_back(expression());
    n.kids.push_back(statementOrBlock());
    const size_t before = m_i;
    while (acceptPunct(";")) {
    }
    if (isWord("ELSE")) {
        Node otherwise = open(Kind::Else);
        ++m_i;
        otherwise.kids.push_back(statementOrBlock());
        n.kids.push_back(closed(std::move(otherwise)));
    } else {
        m_i = before;
    }
    return close(n);
}

Node Reader::transaction(Kind kind)
{
    Node n = open(kind);
    ++m_i;
    if (!accept("TRAN") && !accept("TRANSACTION") && kind != Kind::Begin)
        accept("WORK");
    if (atName() || (!atEnd() && kindAt(m_i) == SqlLexeme::Word && current().front() == '@'))
        n.text = written(m_i++).toString();
    return close(n);
}

Node Reader::option()
{
    Node n = open(Kind::Option);
    expect("SET");
    if (!atEnd() && kindAt(m_i) == SqlLexeme::Word && current().front() == '@')
        unsupported(QStringLiteral("variables (%1)").arg(current().toString()));
    if (atEnd() || kindAt(m_i) != SqlLexeme::Word)
        fail();
    n.name = QStringList{written(m_i++).toString().toUpper()};
    // Its value, of one or more words (SET TRANSACTION ISOLATION LEVEL ...).
    QStringList value;
    while (!atEnd() && !isPunct(";") && kindAt(m_i) != SqlLexeme::Punct)
        value.push_back(written(m_i++).toString());
    if (value.isEmpty())
        fail();
    n.text = value.join(' ');
    return close(n);
}

Node Reader::insert()
{
    Node n = open(Kind::Insert);
    expect("INSERT");
    accept("INTO");
    n.name = dotted();
    if (isPunct("("))
        n.kids.push_back(columnList());
    if (isWord("VALUES")) {
        Node values = open(Kind::Values);
        ++m_i;
        do {
            Node row = open(Kind::Row);
            expectPunct("(");
            do
                row.kids.push_back(expression());
            while (acceptPunct(","));
            expectPunct(")");
            values.kids.push_back(closed(std::move(row)));
        } while (acceptPunct(","));
        n.kids.push_back(closed(std::move(values)));
    } else if (isWord("SELECT") || isPunct("(")) {
        n.kids.push_back(query());
    } else if (isWord("DEFAULT") || isWord("EXEC") || isWord("EXECUTE")) {
        unsupported(QStringLiteral("INSERT ... %1").arg(current().toString().toUpper()));
    } else {
        fail();
    }
    return close(n);
}

Node Reader::update()
{
    Node n = open(Kind::Update);
    expect("UPDATE");
    if (isWord("TOP"))
        unsupported(QStringLiteral("UPDATE TOP"));
    n.name = dotted();
    hints(n);
    Node set = open(Kind::Set);
    expect("SET");
    do {
        Node assign = open(Kind::Assign);
        if (!atEnd() && kindAt(m_i) == SqlLexeme::Word && current().front() == '@') {
            assign.kids.push_back(primary());
        } else {
            Node column = open(Kind::Column);
            column.name = dotted();
            assign.kids.push_back(closed(std::move(column)));
        }
        expectPunct("=");
        assign.kids.push_back(expression());
        set.kids.push_back(closed(std::move(assign)));
    } while (acceptPunct(","));
    n.kids.push_back(closed(std::move(set)));
    if (isWord("FROM"))
        n.kids.push_back(from());
    if (isWord("WHERE"))
        n.kids.push_back(clause(Kind::Where));
    return close(n);
}

Node Reader::deleteStatement()
{
    Node n = open(Kind::Delete);
    expect("DELETE");
    if (isWord("TOP"))
        unsupported(QStringLiteral("DELETE TOP"));
    accept("FROM");
    n.name = dotted();
    hints(n);
    if (isWord("FROM"))
        n.kids.push_back(from());
    if (isWord("WHERE"))
        n.kids.push_back(clause(Kind::Where));
    return close(n);
}

Node Reader::with()
{
    Node n = open(Kind::With);
    expect("WITH");
    do {
        Node cte = open(Kind::Cte);
        cte.text = nameText();
        if (isPunct("("))
            cte.kids.push_back(columnList());
        expect("AS");
        expectPunct("(");
        cte.kids.push_back(query());
        expectPunct(")");
        n.kids.push_back(closed(std::move(cte)));
    } while (acceptPunct(","));
    if (!(isWord("SELECT") || isWord("INSERT") || isWord("UPDATE") || isWord("DELETE") || isPunct("(")))
        fail();
    n.kids.push_back(statement());
    return close(n);
}

// Definitions ------------------------------------------------------------------

Node Reader::create()
{
    Node n = open(Kind::Null);
    expect("CREATE");
    if (accept("UNIQUE"))
        n.text = QStringLiteral("UNIQUE");
    if (!accept("CLUSTERED"))
        accept("NONCLUSTERED");
    if (accept("INDEX")) {
        n.kind = Kind::CreateIndex;
        return createIndex(std::move(n));
    }
    if (!n.text.isEmpty())
        fail();
    if (accept("TABLE")) {
        n.kind = Kind::CreateTable;
        return createTable(std::move(n));
    }
    if (accept("VIEW")) {
        n.kind = Kind::CreateView;
        return createView(std::move(n));
    }
    if (atEnd())
        fail();
    unsupported(QStringLiteral("CREATE %1").arg(current().toString().toUpper()));
}

Node Reader::createTable(Node n)
{
    n.name = dotted();
    expectPunct("(");
    do {
        if (isWord("CONSTRAINT") || isWord("PRIMARY") || isWord("UNIQUE") || isWord("FOREIGN") || isWord("CHECK")) {
            const size_t before = n.kids.size();
            constraint(n);
            if (n.kids.size() == before)
                fail();
        } else {
            n.kids.push_back(columnDef());
        }
    } while (acceptPunct(","));
    expectPunct(")");
    return close(n);
}

Node Reader::columnDef()
{
    Node n = open(Kind::ColumnDef);
    n.text = nameText();
    if (isWord("AS"))
        unsupported(QStringLiteral("computed columns"));
    n.kids.push_back(type());
    while (constraint(n)) {
    }
    return close(n);
}

// One constraint of a column or table, added to `to`; false when none is written.
bool Reader::constraint(Node &to)
{
    Node n = open(Kind::Constraint);
    if (accept("CONSTRAINT"))
        n.name = QStringList{nameText()};
    auto columns = [&] {
        expectPunct("(");
        do {
            Node c = open(Kind::Order);
            Node column = open(Kind::Column);
            column.name = QStringList{nameText()};
            c.kids.push_back(closed(std::move(column)));
            if (isWord("ASC") || isWord("DESC"))
                c.text = written(m_i++).toString().toUpper();
            n.kids.push_back(closed(std::move(c)));
        } while (acceptPunct(","));
        expectPunct(")");
    };
    if (accept("NULL")) {
        n.text = QStringLiteral("NULL");
    } else if (isWord("NOT") && isWord("NULL", 1)) {
        m_i += 2;
        n.text = QStringLiteral("NOT NULL");
    } else if (accept("DEFAULT")) {
        n.text = QStringLiteral("DEFAULT");
        n.kids.push_back(expression());
    } else if (isWord("PRIMARY") || isWord("UNIQUE")) {
        n.text = accept("UNIQUE") ? QStringLiteral("UNIQUE") : (m_i++, expect("KEY"), QStringLiteral("PRIMARY KEY"));
        if (!accept("CLUSTERED"))
            accept("NONCLUSTERED");
        if (isPunct("("))
            columns();
    } else if (accept("CHECK")) {
        n.text = QStringLiteral("CHECK");
        expectPunct("(");
        n.kids.push_back(expression());
        expectPunct(")");
    } else if (accept("IDENTITY")) {
        n.text = QStringLiteral("IDENTITY");
        if (acceptPunct("(")) {
            n.kids.push_back(expression());
            expectPunct(",");
            n.kids.push_back(expression());
            expectPunct(")");
        }
    } else if (accept("COLLATE")) {
        n.text = QStringLiteral("COLLATE");
        n.name = QStringList{nameText()};
    } else if (isWord("FOREIGN") || isWord("REFERENCES")) {
        n.text = QStringLiteral("REFERENCES");
        if (accept("FOREIGN")) {
            expect("KEY");
            columns();
        }
        expect("REFERENCES");
        Node table = open(Kind::Table);
        table.name = dotted();
        n.kids.push_back(closed(std::move(table)));
        if (isPunct("("))
            columns();
        while (isWord("ON") && (isWord("DELETE", 1) || isWord("UPDATE", 1))) {
            m_i += 2;
            if (!accept("CASCADE") && !(accept("NO") && accept("ACTION"))
                && !(accept("SET") && (accept("NULL") || accept("DEFAULT"))))
                fail();
        }
    } else if (!n.name.isEmpty()) {
        fail();
    } else {
        return false;
    }
    to.kids.push_back(closed(std::move(n)));
    return true;
}

Node Reader::createIndex(Node n)
{
    n.name = QStringList{nameText()};
    expect("ON");
    Node table = open(Kind::Table);
    table.name = dotted();
    n.kids.push_back(closed(std::move(table)));
    expectPunct("(");
    do {
        Node c = open(Kind::Order);
        c.kids.push_back(primary());
        if (c.kids.back().kind != Kind::Column)
            fail();
        if (isWord("ASC") || isWord("DESC"))
            c.text = written(m_i++).toString().toUpper();
        n.kids.push_back(closed(std::move(c)));
    } while (acceptPunct(","));
    expectPunct(")");
    if (isWord("WHERE"))
        n.kids.push_back(clause(Kind::Where));
    return close(n);
}

Node Reader::createView(Node n)
{
    n.name = dotted();
    if (isPunct("("))
        n.kids.push_back(columnList());
    expect("AS");
    n.kids.push_back(query());
    return close(n);
}

Node Reader::alter()
{
    Node n = open(Kind::AlterTable);
    expect("ALTER");
    if (!accept("TABLE")) {
        if (atEnd())
            fail();
        unsupported(QStringLiteral("ALTER %1").arg(current().toString().toUpper()));
    }
    n.name = dotted();
    if (accept("ADD")) {
        n.text = QStringLiteral("ADD");
        do {
            if (isWord("CONSTRAINT") || isWord("PRIMARY") || isWord("UNIQUE") || isWord("FOREIGN") || isWord("CHECK")) {
                if (!constraint(n))
                    fail();
            } else {
                n.kids.push_back(columnDef());
            }
        } while (acceptPunct(","));
    } else if (isWord("DROP") && isWord("COLUMN", 1)) {
        m_i += 2;
        n.text = QStringLiteral("DROP COLUMN");
        Node c = open(Kind::Column);
        c.name = QStringList{nameText()};
        n.kids.push_back(closed(std::move(c)));
    } else if (isWord("ALTER") && isWord("COLUMN", 1)) {
        m_i += 2;
        n.text = QStringLiteral("ALTER COLUMN");
        n.kids.push_back(columnDef());
    } else if (isWord("RENAME") && isWord("TO", 1)) {
        // The engine's own form, as the tests move a table aside.
        m_i += 2;
        n.text = QStringLiteral("RENAME TO");
        Node table = open(Kind::Table);
        table.name = dotted();
        n.kids.push_back(closed(std::move(table)));
    } else {
        if (atEnd())
            fail();
        unsupported(QStringLiteral("ALTER TABLE ... %1").arg(current().toString().toUpper()));
    }
    return close(n);
}

Node Reader::drop()
{
    Node n = open(Kind::Drop);
    expect("DROP");
    if (!(isWord("TABLE") || isWord("VIEW") || isWord("INDEX"))) {
        if (atEnd())
            fail();
        unsupported(QStringLiteral("DROP %1").arg(current().toString().toUpper()));
    }
    n.text = written(m_i++).toString().toUpper();
    if (isWord("IF") && isWord("EXISTS", 1))
        unsupported(QStringLiteral("DROP ... IF EXISTS"));
    n.name = dotted();
    if (n.text == QLatin1String("INDEX") && accept("ON")) {
        Node table = open(Kind::Table);
        table.name = dotted();
        n.kids.push_back(closed(std::move(table)));
    }
    return close(n);
}

} // namespace ado::sqlparse
