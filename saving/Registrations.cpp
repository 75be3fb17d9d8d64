// Content registrations of the save system's assets and their plain records.
#include "engine/core/Reflection.h"
#include "foundation/events/EventObject.h"
#include "saving/AdaptableGenericSave.h"
#include "saving/AutoSaver.h"
#include "saving/GenericSave.h"
#include "saving/MonoSave.h"
#include "saving/SavePackage.h"
#include "saving/SaveSystem.h"
#include "saving/SerializationBinderObject.h"

namespace S = quorvel::Runtime::Saving;

QUORVEL_ENUM(S::PathType, {{"PersistentDataPath", 0}});
// SaveCore throws for any type other than Binary when it writes or reads, so a new entry here also
// needs a branch in both of those methods.
QUORVEL_ENUM(S::SerializationType, {{"Binary", 0}});

// The quoted name is separate from the member pointer: renaming the C++ member leaves the
// registered name as it was, and the same goes for the registrations below.
QUORVEL_TYPE_NAMED(S::Path, "SaveSystem.Path") {
    type.Field<&S::Path::_type>("_type");
}
QUORVEL_TYPE_NAMED(S::DirectorySettings, "SaveSystem.DirectorySettings") {
    type.Field<&S::DirectorySettings::path>("path")
        .Field<&S::DirectorySettings::extension>("extension")
        .Field<&S::DirectorySettings::serializationType>("serializationType");
}
QUORVEL_TYPE_NAMED(S::SubFolder, "SaveSystem.SubFolder") {
    type.Field<&S::SubFolder::_name>("_name").Field<&S::SubFolder::_oldName>("_oldName");
}
// The interval carries its own enabled flag, which AutoSaver checks only for the timer. The three
// switches work without it, so a save on quit can be on while the timer is off.
QUORVEL_TYPE_NAMED(S::AutosavingSettings, "SaveSystem.AutosavingSettings") {
    type.Field<&S::AutosavingSettings::autosaveInterval>("autosaveInterval")
        .Field<&S::AutosavingSettings::onApplicationQuit>("onApplicationQuit")
        .Field<&S::AutosavingSettings::onApplicationLooseFocus>("onApplicationLooseFocus")
        .Field<&S::AutosavingSettings::onApplicationPause>("onApplicationPause");
}

// Methods are registered under string names beside the fields. Removing or renaming one of these
// strings affects whatever refers to the method by name, which a C++ search for callers will not
// show.
QUORVEL_TYPE_NAMED(S::SaveSystem, "SaveSystem") {
    type.Base<quorvel::Runtime::SOSBase>()
        .Field<&S::SaveSystem::_enabled>("_enabled")
        .Field<&S::SaveSystem::_logEvents>("_logEvents")
        .Field<&S::SaveSystem::_directorySettings>("_directorySettings")
        .Field<&S::SaveSystem::_subFolders>("_subFolders")
        .Field<&S::SaveSystem::_currentSubFolderId>("_currentSubFolderId")
        .Field<&S::SaveSystem::_autosavingSettings>("_autosavingSettings")
        .Field<&S::SaveSystem::_saveTriggers>("_saveTriggers")
        .Field<&S::SaveSystem::_loadTriggers>("_loadTriggers")
        .Field<&S::SaveSystem::_saves>("_saves")
        .Field<&S::SaveSystem::_serializationBinder>("_serializationBinder")
        .Method<&S::SaveSystem::LoadAll>("LoadAll")
        .Method<&S::SaveSystem::SaveAll>("SaveAll")
        .Method<&S::SaveSystem::DeleteAllSaves>("DeleteAllSaves")
        .Method<&S::SaveSystem::DeleteCurrentSave>("DeleteCurrentSave")
        .Method<&S::SaveSystem::ChangeSubFolder>("ChangeSubFolder");
}

// The identifier is registered once here, and the save types below name this type as their base,
// directly or through AdaptableSave, instead of repeating the field.
QUORVEL_TYPE_NAMED(S::SaveableBase, "SaveableBase") {
    type.Base<quorvel::Runtime::NestedAsset>().Field<&S::SaveableBase::_saveID>("_saveID");
}
QUORVEL_TYPE_NAMED(S::SerializationBinderObject, "SerializationBinderObject") {
    type.Base<engine::Asset>();
}
// The C++ parent is the template Saveable, but the registered base is SaveableBase. _runtimeData
// is left out because it is filled while a file is read or built.
QUORVEL_TYPE_NAMED(S::AdaptableSave, "AdaptableSave") {
    type.Base<S::SaveableBase>();
}
QUORVEL_TYPE_NAMED(S::SavePackage, "SavePackage") {
    type.Base<S::AdaptableSave>().Field<&S::SavePackage::_subSaves>("_subSaves");
}
// No fields are listed, since the settings arrive through Initialize and the elapsed time starts
// at zero.
QUORVEL_TYPE_NAMED(S::AutoSaver, "AutoSaver") {
    type.Base<engine::Behaviour>();
}

// Registers both entry records for one value type. Adjacent string literals join, so NAME "float"
// gives "AdaptableGenericSave.Entry<float>" and "GenericSave.Entry<float>". NAME is passed apart
// from T because the two can differ, as with int32_t and "int".
#define QUORVEL_GENERIC_ENTRY(T, NAME)                                                                       \
    QUORVEL_TYPE_NAMED(S::GenericEntry<T>, "AdaptableGenericSave.Entry<" NAME ">") {                         \
        type.Field<&S::GenericEntry<T>::key>("key")                                                          \
            .Field<&S::GenericEntry<T>::defaultValue>("defaultValue")                                        \
            .Field<&S::GenericEntry<T>::objectReference>("objectReference");                                 \
    }                                                                                                        \
    QUORVEL_TYPE_NAMED(S::GenericSaveEntry<T>, "GenericSave.Entry<" NAME ">") {                              \
        type.Field<&S::GenericSaveEntry<T>::defaultValue>("defaultValue")                                    \
            .Field<&S::GenericSaveEntry<T>::value>("value");                                                 \
    }
// Four uses of two registrations each give eight entry types; a new value type needs its own line
// here.
QUORVEL_GENERIC_ENTRY(float, "float")
QUORVEL_GENERIC_ENTRY(int32_t, "int")
QUORVEL_GENERIC_ENTRY(std::string, "string")
QUORVEL_GENERIC_ENTRY(bool, "bool")
#undef QUORVEL_GENERIC_ENTRY

QUORVEL_TYPE_NAMED(S::AdaptableGenericSave, "AdaptableGenericSave") {
    type.Base<S::AdaptableSave>()
        .Field<&S::AdaptableGenericSave::_floats>("_floats")
        .Field<&S::AdaptableGenericSave::_ints>("_ints")
        .Field<&S::AdaptableGenericSave::_strings>("_strings")
        .Field<&S::AdaptableGenericSave::_bools>("_bools");
}
// Only the four typed arrays are registered, and their lengths fix the file's layout. Custom
// objects and mono saves are left out: they come from a save file or from code at run time.
QUORVEL_TYPE_NAMED(S::GenericSave, "GenericSave") {
    type.Base<S::SaveableBase>()
        .Field<&S::GenericSave::_floats>("_floats")
        .Field<&S::GenericSave::_ints>("_ints")
        .Field<&S::GenericSave::_strings>("_strings")
        .Field<&S::GenericSave::_bools>("_bools");
}
// An abstract type with no fields of its own, registered as the type that the _target of a
// MonoSave refers to.
QUORVEL_TYPE_NAMED(S::MonoSaveable, "MonoSaveable") {
    type.Base<engine::Behaviour>();
}
QUORVEL_TYPE_NAMED(S::MonoGUIDGenerator, "MonoGUIDGenerator") {
    type.Base<engine::Behaviour>();
}
// The identifier, the save, the target and the two events are set up as content. The value and the
// load flags are left out, being state that LoadValues and SaveValues produce during a run.
QUORVEL_TYPE_NAMED(S::MonoSave, "MonoSave") {
    type.Base<engine::Behaviour>()
        .Field<&S::MonoSave::_saveId>("_saveId")
        .Field<&S::MonoSave::_save>("_save")
        .Field<&S::MonoSave::_target>("_target")
        .Field<&S::MonoSave::afterLoad>("afterLoad")
        .Field<&S::MonoSave::beforeSave>("beforeSave");
}
