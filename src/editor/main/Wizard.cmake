# The new-project wizard: the form, its step frames, the navigation rules and the page texts.
target_sources(vl_editor_main PRIVATE
  main/NewPrjWizSteps_VL.cpp main/NewPrjWizSteps_VL.h
  main/NewPrjWizFrame_VL.cpp main/NewPrjWizFrame_VL.h
  main/NewPrjWiz_VL.cpp main/NewPrjWiz_VL.h)
# The page texts are HTML compiled into the program (Qt shows HTML, not RTF).
qt_add_resources(vl_editor_main new_project_wizard_pages
  PREFIX "/wizard"
  BASE main/wizard
  FILES
    main/wizard/Step2.1.html
    main/wizard/Step2.2.html
    main/wizard/Step2.3.html
    main/wizard/Step2.4.html
    main/wizard/Step2.5.html)
