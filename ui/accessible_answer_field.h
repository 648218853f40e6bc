#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace quiz::ui {

// The accessibility factory for a question window's answer field (Text1); nothing for any
// other object.
QAccessibleInterface* accessibleAnswerField(const QString& className, QObject* object);

} // namespace quiz::ui
