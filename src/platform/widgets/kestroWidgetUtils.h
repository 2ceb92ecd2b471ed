#pragma once
// Widget helpers of the authoring program: finding parents and children, focusing a control on a tab
// page, enabling groups of controls, showing a dialog modally and freeing it.

#include <QMetaObject>
#include <memory>
#include <string>

#include "pool/Geometry.h"

class QDialog;
class QWidget;

// The first parent up the parent chain (not Control itself) whose class is exactly the class named
// className (QMetaObject class name; the class must declare Q_OBJECT), or null.
QWidget* FindParentOfClass(QWidget* Control, const char* className);
template <class T>
T* FindParentOfClass(QWidget* Control) {
  return static_cast<T*>(FindParentOfClass(Control, T::staticMetaObject.className()));
}

// Makes every tab page that holds Control the current page of its tab widget, then focuses Control.
void FocusOnPage(QWidget* Control);

// Sets both enabled and visible.
void SetEnabledVisible(QWidget* Control, bool Value);

// Sets enabled on every child widget of Container, recursively; Container itself is unchanged.
void EnableChildren(QWidget* Container, bool Value);

// Sets the caption when it is not empty, shows the dialog modally and frees it, also when showing
// raises. Returns the dialog's result code.
int ShowModalAndFree(std::unique_ptr<QDialog> Form, const std::string& Caption);

// The deepest widget under Point: Control's child widgets are searched from the last to the first,
// recursively with the same point; when none holds it, Control itself when Point lies in its geometry
// (x, y, x + width, y + height), else null. Point is not translated between levels: each widget's
// rectangle is read in its own parent's coordinates.
QWidget* FindControlAt(vl::Point Point, QWidget* Control);
