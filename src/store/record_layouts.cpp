/*
 * Builds each layout from its compile-time field table on the first call and returns that same
 * object ever after, so records and record files can hold on to its address.
 */
#include "record_layouts.h"

namespace quorvex::store {

const RecordLayout& TSoundRec() {
    static const RecordLayout layout("TSoundRec", kSoundFields);
    return layout;
}

const RecordLayout& TModelRec() {
    static const RecordLayout layout("TModelRec", kModelFields);
    return layout;
}

const RecordLayout& TAmmoRec() {
    static const RecordLayout layout("TAmmoRec", kAmmoFields);
    return layout;
}

const RecordLayout& TWeaponRec() {
    static const RecordLayout layout("TWeaponRec", kWeaponFields);
    return layout;
}

const RecordLayout& TVehicleRec() {
    static const RecordLayout layout("TVehicleRec", kVehicleFields);
    return layout;
}

} // namespace quorvex::store
