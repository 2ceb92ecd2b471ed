/*
 * Reads what Qt labels present: turns a label's markup into plain text and finds the visible tool
 * tip among the top-level widgets.
 */
#include "ShownLabel.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>

namespace vl::test {

QString TextAsShown(const QLabel& label) {
  const Qt::TextFormat format = label.textFormat();
  // AutoText follows the guess Qt::mightBeRichText makes.
  const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                    (format == Qt::AutoText && Qt::mightBeRichText(label.text()));
  if (!rich) return label.text();
  QTextDocument document;
  if (format == Qt::MarkdownText)
    document.setMarkdown(label.text());
  else
    document.setHtml(label.text());
  // Tags and entities are resolved, so "&lt;b&gt;" comes out as "<b>".
  return document.toPlainText();
}

QLabel* ShownToolTip() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->inherits("QTipLabel") && widget->isVisible()) return qobject_cast<QLabel*>(widget);
  return nullptr;
}

}  // namespace vl::test
