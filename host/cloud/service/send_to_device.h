#pragma once

class KCloudService;

/// "Send to my device": the service keeps a copy of the sender's file for each receiving device of the user and
/// tells each receiver where its copy lies. Adds the method "sendFileToMyDevice" {"filePath", "fileName",
/// "targetDeviceId": a device of the user, or empty for all the others}; it answers "msgId".
void addSendToDevice(KCloudService& service);
