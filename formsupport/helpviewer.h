#pragma once

#include <QString>
#include <QTextBrowser>

// The program's help window. A help file is an HTML document; help context n is the topic under
// the anchor "context<n>", and context 1 is the contents at the top.
class HelpViewer : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Reads the file afresh and shows it at the context's topic; a file that cannot be read is
    // reported in the window itself, naming the file.
    void openAt(const QString &filePath, int context);

    const QString &filePath() const { return m_filePath; }
    int context() const { return m_context; }

    static QString anchorOf(int context);

protected:
    void changeEvent(QEvent *event) override;

private:
    void keepLinksReadable();
    void showProblem(const QString &problem);
    void followLink(const QUrl &link);

    QString m_filePath;
    int m_context = 0;
};

// Shows the help file at the context in the program's one help window, made on the first call
// and reused after that. A window that opens does so centred over the given one, if any; one
// already open stays where the user put it.
void showHelp(const QString &filePath, int context, const QWidget *over = nullptr);

// The help window of showHelp, or null before its first call.
HelpViewer *helpViewer();
