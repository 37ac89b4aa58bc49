# The model libraries: each module's rules without windows (`<module>_model`), built from some of
# its feature folders, leaving out a folder's dialogs/ subfolder, which holds the feature's windows
# and belongs to the module's GUI library. A feature made mostly of windows keeps its rules in its
# model/ subfolder, which is listed here on its own. A model links Qt Core, platform/db, core and
# the models of earlier modules only; the layering check (tests/checks/LayeringCheck.h) holds its
# sources and links to that.
set(KAVO_MODELS report ledger books single assets business)
set(KAVO_MODEL_FOLDERS_report model files variables storage catalog fetch calculator functions)
set(KAVO_MODEL_FOLDERS_ledger accounts vouchers entrytypes monthclose categories carryforward schema
    generator currencies templates/model voucherdoc/model fetch stdinterface)
set(KAVO_MODEL_FOLDERS_books queries search/model interest/model)
set(KAVO_MODEL_FOLDERS_single rows reconciliation/model schema fetch carried)
set(KAVO_MODEL_FOLDERS_assets depreciation cards/model)
set(KAVO_MODEL_FOLDERS_business goods customers warehouses cash documents settings generator
    vouchers)
set(KAVO_MODEL_EXCLUDE "/dialogs/")
# The modules on top of the shared layers: none includes another one's windows and documents,
# only its model.
set(KAVO_MODULES ledger books single assets business)
