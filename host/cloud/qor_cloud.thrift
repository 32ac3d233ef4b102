// The protocol between the shells of this machine and qor-cloud, the local service that stands for the cloud.
//
// Each frame is one Thrift message of the binary protocol, framed: a four-byte big-endian length, then the message.
// A client calls `QorCloud` with its own sequence ids; the service answers each call with one reply of the same
// sequence id, in the order of the calls, and sends `QorCloudEvents` messages unasked between replies.
//
// Every field is always written: fields are `required` or of default requiredness, never `optional`.

namespace cpp qor.lumo

// The argument of "lumoIpcCall": a method of the service, chosen by name, with its arguments.
struct LumoIpcArg {
    1: required string nameSpace,
    2: required string method,
    3: required map<string, string> argMap,
}

// The argument of "getStorageInfo".
struct GetStorageInfoArg {
    1: required string userId,
    2: map<string, string> extraParam,
}

// The argument of "getCloudFileInfo". "groudId" is the group id, spelt as peers spell it.
struct GetCloudFileInfoArg {
    1: required string groudId,
    2: required string fileId,
    3: bool cacheOnly,
    4: bool subFileInfo,
    5: map<string, string> extraParam,
}

// The argument of "notifyAllClientActionsMap".
struct NotifyActionsMapArg {
    1: required i32 nActionType,
    2: required map<string, string> mapArgs,
    3: map<string, string> extraParam,
}

// What the suite hands its clients when the user asks to open a document's cloud location. The work-area manager's
// slot for it only names it, so no field of it is read here.
struct NotifyOpenCloudLocationActionArg {
}

// The reply of "lumoIpcCall" and "notifyAllClientActionsMap": `state` 0 is success, any other value the service's
// failure code; `resultMap` holds the named values of the answer.
struct LumoIpcResult {
    1: i32 state,
    2: map<string, string> resultMap,
}

// The reply of "getStorageInfo": the used and the total storage of the user.
struct GetStorageInfoResult {
    1: i32 state,
    2: i64 usedSize,
    3: i64 totalSize,
}

// The reply of "getCloudFileInfo": where the file lies and the ids that name it.
struct GetCloudFileInfoResult {
    1: i32 state,
    2: string path,
    3: string ids,
    4: string id,
}

// One file of the user's recent files whose cloud state changed: `fileState` 3 uploading, 7 failed, 8 uploaded;
// `progress` in percent; `roamingPath` the local file; `fileId` the file's id in the cloud.
struct CloudItem {
    1: i32 fileState,
    2: i32 progress,
    3: string name,
    4: string taskId,
    5: string roamingPath,
    6: string fileId,
}

// How a connection introduces itself. A device is one home; a process may join once as the device's shell
// (`Shell`), which signs the device in and out, and more times as a companion (`Companion`), such as the device
// bus inside the shell, which shares the device's sign-in.
enum ClientRole {
    Shell = 1,
    Companion = 2,
}

struct DeviceHello {
    1: ClientRole role,
    2: string deviceId,
    3: string deviceName,
    // The signed-in user; empty when nobody is signed in. A companion's is not read.
    4: string userId,
    5: string appId,
    6: string osType,
    7: string osLevel,
    8: string clientVersion,
}

struct Welcome {
    1: i32 state,
}

// The calls of a client. A failure that the service cannot express in a result becomes a Thrift exception reply.
service QorCloud {
    // The first call of every connection; the service answers nothing else before it.
    Welcome join(1: DeviceHello hello),
    // The shell's user signed in (a user id) or out (empty). A companion's call is refused.
    LumoIpcResult signIn(1: string userId),

    LumoIpcResult lumoIpcCall(1: LumoIpcArg arg),
    GetStorageInfoResult getStorageInfo(1: GetStorageInfoArg arg),
    GetCloudFileInfoResult getCloudFileInfo(1: GetCloudFileInfoArg arg),
    LumoIpcResult notifyAllClientActionsMap(1: NotifyActionsMapArg arg),
    // A call named by `name` with a list of texts; the answer stands under the empty key. An unknown name is
    // answered with an empty map.
    map<string, string> rpcCall(1: string name, 2: list<string> texts),
}

// What the service sends to a client unasked.
service QorCloudEvents {
    // One broadcast text, "act=broadcast&<key>=<value>...".
    oneway void broadcast(1: string text),
    // The cloud changed a setting of this device: the client stores `value` under `key` of its cloud settings.
    oneway void cloudSettingChanged(1: string key, 2: string value),
    // An actions map that a client sent with "notifyAllClientActionsMap", or that the service itself sends, such as
    // the pages of a scan or print transfer.
    oneway void actionsMap(1: i32 actionType, 2: map<string, string> mapArgs),
    // Files of this client's uploads changed their cloud state.
    oneway void recentFileStateChanged(1: list<CloudItem> items),
    // A call asked for a window of the suite that the service does not have; `name` names the call.
    oneway void windowRequested(1: string name),
    // Another device of the user logged this device out.
    oneway void loggedOut(),
}
