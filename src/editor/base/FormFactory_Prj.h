#pragma once
// Creates the editor's dialog forms by class name, so that action handlers can open a dialog
// without depending on its unit. Each form registers itself explicitly under its class name
// (static libraries drop units that nothing references, so registration cannot hide in a unit's
// static initialiser).

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TFormFactory {
 public:
  using FormCreator = std::function<std::unique_ptr<QWidget>()>;

  // Appends a form class and returns its index.
  int RegisterFormClass(const std::string& ClassName, FormCreator Create);
  template <class Form>
  int RegisterFormClass(const std::string& ClassName) {
    return RegisterFormClass(ClassName, [] { return std::unique_ptr<QWidget>(new Form()); });
  }
  // A new form, without owner, of the first class registered under Name (ASCII case ignored); null
  // when no class bears that name. The caller shows and frees it.
  std::unique_ptr<QWidget> CreateFormByName(const std::string& Name) const;

 private:
  std::vector<std::pair<std::string, FormCreator>> classes_;
};

// The one form factory, created on first use.
TFormFactory& FormFactory();
