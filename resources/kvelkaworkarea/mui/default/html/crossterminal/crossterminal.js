// The cross-device panel: the user's devices with the documents open on them (a click takes one over), then the
// work areas of this device with their tabs. The suite's pushes before this page connected are lost, so the page
// says it is ready at once and then pulls everything itself. Both versions of the page run this script; the second
// one tells the panel how tall it is.
'use strict';

const $ = id => document.getElementById(id);
const el = kvelka.element;
const VERSION = Number(document.body.dataset.version || 1);
const COMMON = 'crossterminal.common.';
const SOFTBUS = 'softbus.common.';
// Device states of the device list.
const ONLINE = 1;

const state = {
    devices: null,        // null until the first list; then the list of the device bus
    online: true,
    signedIn: true,
    devicesFailed: false,
    areas: {open: [], close: []},
    expandedAreas: new Set(),
    renamingDeviceId: null,
    // The handed-over document that a click on the relay notice opened the panel at: {deviceId, uuid, fileId, tagId}.
    handedOver: null,
    renamingAreaId: null,
    // What was typed so far: a list that comes meanwhile redraws the field.
    areaNameDraft: null,
    // An area row held down by the pointer: {id, x, y, moved, target}; moved once it went beyond a few pixels.
    drag: null,
    dragEnded: false,
    // A tab of the current window shown behind the panel while the pointer rests on it.
    preview: {timer: 0, shown: false},
    addMobileAllowed: true,
    discoveryBusy: false,
};

function call(method, params) {
    return kvelka.call(method, params === undefined ? {} : params);
}

function common(method, params) {
    return call(COMMON + method, params).then(kvelka.result);
}

function softbus(method, params) {
    return call(SOFTBUS + method, params).then(kvelka.result);
}

// Keeps the row that had the focus focused across a redraw of its list.
function keepFocus(list, render) {
    const focused = document.activeElement;
    const key = focused && list.contains(focused) ? focused.dataset.key : null;
    render();
    if (!key)
        return;
    const again = list.querySelector('[data-key="' + CSS.escape(key) + '"]');
    if (again)
        again.focus();
}

function placeholderRows(count) {
    const rows = [];
    for (let i = 0; i < count; ++i)
        rows.push(el('li', {className: 'placeholder', attrs: {'aria-hidden': 'true'}},
            el('span', {className: 'skeleton lead'}), el('span', {className: 'skeleton line'})));
    return rows;
}

function emptyState(title, text, action) {
    return el('li', {className: 'empty-state'},
        el('div', {className: 'title', text: title}),
        el('div', {className: 'muted', text: text}),
        action || null);
}

function actionButton(label, symbol, handler, extra) {
    return el('button', {
        className: 'ghost icon' + (extra || ''), text: symbol, title: label,
        attrs: {'aria-label': label, tabindex: -1},
        on: {click: event => { event.stopPropagation(); handler(); }},
    });
}

// Devices

function deviceKind(device) {
    const os = String(device.os_type || '').toLowerCase();
    if (os === 'android' || os === 'ios')
        return 'Phone';
    if (os === 'androidpad' || os === 'iospad')
        return 'Tablet';
    if (os === 'mac')
        return 'Mac';
    return 'PC';
}

function suffixClass(tag) {
    const type = String(tag.type || '').toLowerCase();
    if (type === 'pageqor')
        return 'writer';
    if (type === 'pagevek')
        return 'vek';
    if (type === 'pagedax')
        return 'ppt';
    if (type === 'pagepdf')
        return 'pdf';
    return '';
}

function readDeviceDocument(documentData) {
    if (!documentData || typeof documentData !== 'object' || !Array.isArray(documentData.data))
        return null;
    return documentData.data;
}

function onDevices(documentData) {
    const devices = readDeviceDocument(documentData);
    if (!devices)
        return;
    state.devices = devices;
    state.devicesFailed = false;
    // Devices come only for a signed-in user.
    if (devices.length > 0)
        state.signedIn = true;
    renderDevices();
}

function otherDevices() {
    return (state.devices || []).filter(device => !device.is_Local);
}

function renderNotice() {
    const notice = $('notice');
    let text = '';
    if (!state.online)
        text = 'You are offline. Documents of other devices show again once this device is back online.';
    kvelka.setText(notice, text);
    notice.hidden = !text;
}

function renderDevices() {
    renderNotice();
    const list = $('devices');
    keepFocus(list, () => {
        list.replaceChildren();
        if (!state.signedIn) {
            list.append(emptyState('Sign in to see your devices',
                'Sign in with the same account on your other devices, and their open documents appear here.',
                el('button', {className: 'primary', text: 'Sign in', on: {click: signIn}})));
            return;
        }
        if (state.devicesFailed) {
            list.append(emptyState('Your devices cannot be listed now',
                'The connection to your other devices is not available. Try again in a moment.',
                el('button', {text: 'Try again', on: {click: pullDevices}})));
            return;
        }
        if (state.devices === null) {
            list.append(...placeholderRows(3));
            return;
        }
        const others = otherDevices();
        if (others.length === 0) {
            const add = state.addMobileAllowed
                ? el('button', {text: 'Add a phone', on: {click: addMobileDevice}}) : null;
            list.append(emptyState('No other devices yet',
                'Sign in with this account on another computer or phone; its open documents appear here.', add));
            return;
        }
        for (const device of others)
            list.append(renderDevice(device));
    });
    const handedOver = list.querySelector('.document.selected');
    if (handedOver)
        handedOver.scrollIntoView({block: 'nearest'});
}

function isHandedOver(device, tag) {
    const target = state.handedOver;
    if (!target || target.deviceId !== device.device_id)
        return false;
    const same = (value, wanted) => Boolean(wanted) && String(value || '') === wanted;
    return same(tag.uuid, target.uuid) || same(tag.fileId, target.fileId) || same(tag.tagId, target.tagId);
}

// The relay notice opens the panel with the source "message" and the document's device and ids.
function pullSource() {
    return call(COMMON + 'getCrossTerminalSource').then(answer => {
        const data = answer && answer.callstatus === 'ok' && answer.source === 'message' ? answer.data : null;
        state.handedOver = data && data.device_id ? {
            deviceId: String(data.device_id),
            uuid: String(data.uuid || ''),
            fileId: String(data.fileId || ''),
            tagId: String(data.tagId || ''),
        } : null;
        renderDevices();
    }, () => {});
}

function renderDevice(device) {
    const online = Number(device.status) === ONLINE;
    const tags = Array.isArray(device.Tags) ? device.Tags : [];
    const entry = el('li', {className: 'device ' + (online ? 'online' : 'offline')});
    const row = el('div', {
        className: 'item',
        attrs: {tabindex: 0, role: 'group', 'aria-label': device.device_name || 'Device'},
        dataset: {key: 'device:' + device.device_id},
        on: {keydown: event => onDeviceKey(event, device)},
    });
    row.append(el('span', {className: 'kind', text: deviceKind(device), attrs: {'aria-hidden': 'true'}}));
    const text = el('div', {className: 'text'});
    if (state.renamingDeviceId === device.device_id) {
        text.append(renameField(device));
    } else {
        text.append(el('div', {className: 'title', text: device.device_name, title: device.device_name}));
        const count = tags.length === 1 ? '1 document open' : tags.length + ' documents open';
        text.append(el('div', {className: 'subtitle state', text: online ? count : 'Offline'}));
    }
    row.append(text);
    const actions = el('div', {className: 'actions row-actions'});
    if (device.roaming_device_uuid)
        actions.append(actionButton('Files of this device', '▤', () => openDeviceFolder(device)));
    actions.append(actionButton('Rename (F2)', '✎', () => startRename(device.device_id)));
    if (online)
        actions.append(actionButton('Sign this device out (Del)', '⏻', () => signDeviceOut(device), ' danger'));
    row.append(actions);
    entry.append(row);
    if (online)
        entry.append(renderDocuments(device, tags));
    return entry;
}

function renderDocuments(device, tags) {
    const list = el('ul', {className: 'documents', attrs: {'aria-label': 'Open on ' + (device.device_name || '')}});
    if (tags.length === 0) {
        list.append(el('li', {className: 'empty', text: 'No documents open there.'}));
        return list;
    }
    for (const tag of tags) {
        const handedOver = isHandedOver(device, tag);
        list.append(el('li', {
            className: 'item document' + (handedOver ? ' selected' : ''),
            attrs: {tabindex: 0, role: 'button', 'aria-label': 'Continue ' + (tag.name || '') + ' here',
                'aria-current': handedOver ? 'true' : 'false'},
            title: 'Continue here: ' + (tag.name || ''),
            dataset: {key: 'tag:' + device.device_id + ':' + tag.uuid},
            on: {
                click: () => takeOver(device, tag),
                keydown: event => {
                    if (event.key === 'Enter' || event.key === ' ')
                        takeOver(device, tag);
                    else if (event.key === 'ArrowDown' || event.key === 'ArrowUp')
                        moveFocus(event.key === 'ArrowDown' ? 1 : -1);
                    else
                        return;
                    event.preventDefault();
                },
            },
        }, el('span', {className: 'suffix ' + suffixClass(tag), text: tag.suffix || '?', attrs: {'aria-hidden': 'true'}}),
        el('div', {className: 'text'}, el('div', {className: 'title', text: tag.name, title: tag.name}))));
    }
    return list;
}

// A name field that ends once: Enter or leaving it keeps the name, Escape drops it.
function nameField(label, value, finish) {
    const input = el('input', {className: 'rename', attrs: {'aria-label': label, maxlength: 64}});
    input.value = value;
    let finished = false;
    const end = save => {
        if (finished)
            return;
        finished = true;
        finish(save, input.value.trim());
    };
    input.addEventListener('keydown', event => {
        event.stopPropagation();
        if (event.key === 'Enter')
            end(true);
        else if (event.key === 'Escape')
            end(false);
    });
    input.addEventListener('click', event => event.stopPropagation());
    input.addEventListener('blur', () => end(true));
    requestAnimationFrame(() => { input.focus(); input.select(); });
    return input;
}

function renameField(device) {
    return nameField('Device name', device.device_name || '', (save, name) => {
        state.renamingDeviceId = null;
        if (save && name && name !== device.device_name) {
            device.device_name = name;
            softbus('renameSoftbussDevice', {deviceId: device.device_id, deviceName: name});
        }
        renderDevices();
        const row = $('devices').querySelector('[data-key="' + CSS.escape('device:' + device.device_id) + '"]');
        if (row)
            row.focus();
    });
}

function startRename(deviceId) {
    state.renamingDeviceId = deviceId;
    renderDevices();
}

function onDeviceKey(event, device) {
    if (event.target !== event.currentTarget)
        return;
    if (event.key === 'F2')
        startRename(device.device_id);
    else if (event.key === 'Delete' && Number(device.status) === ONLINE)
        signDeviceOut(device);
    else if (event.key === 'ArrowDown' || event.key === 'ArrowUp')
        moveFocus(event.key === 'ArrowDown' ? 1 : -1);
    else
        return;
    event.preventDefault();
}

function takeOver(device, tag) {
    const request = {deviceId: device.device_id, uuid: tag.uuid, fileid: tag.fileId, ftype: tag.ftype, name: tag.name};
    const relay = () => softbus('openSoftbussDeviceTag', request);
    // The first time, a hint explains the hand-over and takes the document over itself once acknowledged.
    common('isFirstRelayLabel').then(first => {
        if (first !== true)
            return relay();
        return call(COMMON + 'showFirstRelayWidget', request).then(answer => {
            if (!answer || answer.callstatus !== 'ok')
                relay();
        });
    }, relay);
}

function signDeviceOut(device) {
    // The suite asks the user to confirm; the list follows once the device has gone.
    softbus('offlineDevice', {appId: device.app_id, userId: device.user_id, deviceId: device.device_id})
        .then(() => pullDevices(), () => {});
}

function openDeviceFolder(device) {
    common('openRoamingDeviceDir', {uuid: device.roaming_device_uuid}).then(answer => {
        if (answer && answer.isSuccess)
            common('closeWorkArea');
    });
}

function addMobileDevice() {
    softbus('addMobileDevice');
}

function signIn() {
    // Asking for the transfer helper while nobody is signed in starts the sign-in.
    common('showTransferHelper');
}

// Work areas

function onWorkAreas(lists) {
    if (!lists || typeof lists !== 'object')
        return;
    state.areas = {
        open: Array.isArray(lists.open) ? lists.open : [],
        close: Array.isArray(lists.close) ? lists.close : [],
    };
    renderAreas();
}

function renderAreas() {
    const list = $('areas');
    keepFocus(list, () => {
        list.replaceChildren();
        const {open, close} = state.areas;
        if (open.length === 0 && close.length === 0) {
            list.append(emptyState('No work areas here',
                'Create one to keep a set of documents together.',
                el('button', {text: 'New work area', on: {click: createArea}})));
            return;
        }
        for (const area of open)
            list.append(renderArea(area));
        if (close.length > 0) {
            list.append(el('li', {className: 'closed-heading', text: 'Not shown in a window'}));
            for (const area of close)
                list.append(renderArea(area));
        }
    });
}

function areaTags(area) {
    return Array.isArray(area.Tags) ? area.Tags : [];
}

function renderArea(area) {
    const expanded = state.expandedAreas.has(area.workAreaId);
    const tags = areaTags(area);
    const entry = el('li', {className: 'area' + (area.status === 'current' ? ' current' : '')});
    const mark = el('span', {className: 'mark', attrs: {'aria-hidden': 'true'}});
    if (area.customColor)
        mark.style.setProperty('--mark', area.customColor);
    const chevron = el('button', {
        className: 'chevron', text: '▶',
        attrs: {'aria-label': expanded ? 'Hide tabs' : 'Show tabs', 'aria-expanded': expanded, tabindex: -1},
        on: {click: event => { event.stopPropagation(); toggleArea(area.workAreaId); }},
    });
    const count = tags.length === 1 ? '1 tab' : tags.length + ' tabs';
    const where = area.status === 'other' ? ' · in another window' : '';
    const renaming = state.renamingAreaId === area.workAreaId;
    const row = el('div', {
        className: 'item',
        attrs: {tabindex: 0, role: 'button', 'aria-expanded': expanded, 'aria-label': area.name || 'Work area'},
        title: area.status === 'current' ? area.name : 'Switch to ' + (area.name || ''),
        dataset: {key: 'area:' + area.workAreaId},
        on: {
            click: () => {
                if (!renaming && !state.dragEnded)
                    switchTo(area);
                state.dragEnded = false;
            },
            keydown: event => onAreaKey(event, area),
            mouseenter: () => showAreaTabs(area, row),
            mouseleave: () => common('closeSubWidget'),
            pointerdown: event => {
                state.dragEnded = false;
                if (!renaming && event.button === 0 && !event.target.closest('button, input'))
                    state.drag = {id: area.workAreaId, x: event.clientX, y: event.clientY, moved: false, target: null};
            },
        },
    }, chevron, mark);
    const text = el('div', {className: 'text'});
    if (renaming)
        text.append(areaRenameField(area));
    else
        text.append(el('div', {className: 'title', text: area.name, title: area.name}),
            el('div', {className: 'subtitle', text: (tags.length > 0 && area.activeTagName ? count + ' · ' + area.activeTagName : count) + where}));
    // The field takes the row's width: the actions would lie over it.
    row.append(text);
    if (!renaming)
        row.append(areaActions(area));
    entry.append(row);
    if (expanded)
        entry.append(renderTags(area, tags));
    return entry;
}

function renderTags(area, tags) {
    const list = el('ul', {className: 'tags', attrs: {'aria-label': 'Tabs of ' + (area.name || '')}});
    if (tags.length === 0)
        list.append(el('li', {className: 'empty faint small', text: 'No tabs'}));
    for (const tag of tags) {
        list.append(el('li', {
            className: 'item' + (tag.isActive ? ' active' : ''),
            attrs: {tabindex: 0, role: 'button', 'aria-label': tag.name || ''},
            dataset: {key: 'tab:' + area.workAreaId + ':' + tag.tagId},
            title: tag.name,
            on: {
                click: () => openTab(area, tag),
                mouseenter: () => restOnTag(area, tag),
                mouseleave: cancelRest,
                contextmenu: event => {
                    event.preventDefault();
                    common('popupMenu', {workAreaId: area.workAreaId, tagId: tag.tagId});
                },
                keydown: event => onTagKey(event, area, tag),
            },
        }, el('span', {className: 'suffix', text: tag.suffix && !tag.pluginIcon ? tag.suffix : 'tab', attrs: {'aria-hidden': 'true'}}),
        el('div', {className: 'text'}, el('div', {className: 'title' + (tag.isDirty ? ' dirty' : ''), text: tag.name}))));
    }
    list.addEventListener('mouseleave', endPreview);
    return list;
}

function openTab(area, tag) {
    // The tab taken is the one to stay: the preview is not undone.
    cancelRest();
    state.preview.shown = false;
    common('openTag', {workAreaId: area.workAreaId, tagId: tag.tagId});
}

// Resting on a tab of this window shows it behind the panel; only the first of a row of previews records the page
// to go back to.
const PREVIEW_DELAY_MS = 500;

function restOnTag(area, tag) {
    cancelRest();
    if (area.status !== 'current')
        return;
    state.preview.timer = setTimeout(() => {
        state.preview.timer = 0;
        const recordFlag = !state.preview.shown;
        state.preview.shown = true;
        common('previewTagStart', {workAreaId: area.workAreaId, tagId: tag.tagId, recordFlag});
    }, PREVIEW_DELAY_MS);
}

function cancelRest() {
    if (state.preview.timer) {
        clearTimeout(state.preview.timer);
        state.preview.timer = 0;
    }
}

function endPreview() {
    cancelRest();
    if (!state.preview.shown)
        return;
    state.preview.shown = false;
    common('previewTagEnd');
}

function areaActions(area) {
    const actions = el('div', {className: 'actions row-actions'});
    actions.append(actionButton('Rename (F2)', '✎', () => startAreaRename(area.workAreaId)));
    const kept = area.forceSave === true;
    const keep = actionButton(kept ? 'Kept when its window closes' : 'Keep when its window closes', '⚑',
        () => common('forceSaveWorkArea', {workAreaId: area.workAreaId, isSave: !kept}).then(pullWorkAreas),
        kept ? ' on' : '');
    keep.setAttribute('aria-pressed', String(kept));
    actions.append(keep);
    // The default area is where tabs go that belong to none; it stays.
    if (!area.isDefault)
        actions.append(actionButton('Close this work area and its tabs (Del)', '✕', () => removeArea(area), ' danger'));
    return actions;
}

function areaRenameField(area) {
    const draft = state.areaNameDraft !== null ? state.areaNameDraft : area.name || '';
    const input = nameField('Work area name', draft, (save, name) => {
        state.renamingAreaId = null;
        state.areaNameDraft = null;
        const renamed = save && name && name !== area.name;
        if (renamed)
            area.name = name;
        renderAreas();
        const row = $('areas').querySelector('[data-key="' + CSS.escape('area:' + area.workAreaId) + '"]');
        if (row)
            row.focus();
        if (renamed)
            common('renameWorkArea', {workAreaId: area.workAreaId, name}).then(pullWorkAreas);
    });
    input.addEventListener('input', () => { state.areaNameDraft = input.value; });
    return input;
}

function startAreaRename(id) {
    state.renamingAreaId = id;
    state.areaNameDraft = null;
    renderAreas();
}

function removeArea(area) {
    // Its tabs close the way any tab does: the suite asks about unsaved changes.
    common('removeWorkArea', {workAreaId: area.workAreaId}).then(pullWorkAreas);
}

// The group, shown in a window or not, that an area is listed in; areas move within their group.
function groupOf(id) {
    const {open, close} = state.areas;
    if (open.some(area => area.workAreaId === id))
        return open;
    return close.some(area => area.workAreaId === id) ? close : null;
}

// Moving an area: the row under the pointer, in the same group, is where it goes.
const DRAG_DISTANCE_PX = 4;

function areaRowAt(x, y) {
    const hit = document.elementFromPoint(x, y);
    const row = hit && hit.closest('#areas .area > .item');
    return row ? row.dataset.key.slice('area:'.length) : null;
}

function markDropTarget(id) {
    for (const row of document.querySelectorAll('#areas .drop-target'))
        row.classList.remove('drop-target');
    const row = id && $('areas').querySelector('[data-key="' + CSS.escape('area:' + id) + '"]');
    if (row)
        row.classList.add('drop-target');
}

function onDragMove(event) {
    const drag = state.drag;
    if (!drag)
        return;
    if (!drag.moved && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < DRAG_DISTANCE_PX)
        return;
    if (!drag.moved) {
        drag.moved = true;
        // The tabs beside the panel would stand in the way, and the names are not being selected.
        common('closeSubWidget');
        window.getSelection().removeAllRanges();
        document.body.classList.add('moving-area');
    }
    const over = areaRowAt(event.clientX, event.clientY);
    drag.target = over && over !== drag.id && groupOf(over) === groupOf(drag.id) ? over : null;
    markDropTarget(drag.target);
}

function onDragEnd() {
    const drag = state.drag;
    state.drag = null;
    if (!drag || !drag.moved)
        return;
    markDropTarget(null);
    document.body.classList.remove('moving-area');
    // The release ends a move, not a click on the row.
    state.dragEnded = true;
    if (drag.target)
        moveAreaTo(drag.id, drag.target);
}

// Every listed area takes its place in the order shown: those in a window first, then the others.
function saveAreaOrder() {
    const ids = state.areas.open.concat(state.areas.close).map(area => area.workAreaId);
    common('dragWorkarea', {workAreaIdList: ids.join('|')}).then(pullWorkAreas);
}

function moveAreaTo(id, targetId) {
    const group = groupOf(id);
    const from = group ? group.findIndex(area => area.workAreaId === id) : -1;
    const to = group ? group.findIndex(area => area.workAreaId === targetId) : -1;
    if (from < 0 || to < 0 || from === to)
        return;
    group.splice(to, 0, group.splice(from, 1)[0]);
    renderAreas();
    saveAreaOrder();
}

function moveAreaBy(area, step) {
    const group = groupOf(area.workAreaId);
    const from = group ? group.findIndex(entry => entry.workAreaId === area.workAreaId) : -1;
    const target = group && group[from + step];
    if (target)
        moveAreaTo(area.workAreaId, target.workAreaId);
}

// The child view beside the panel shows the tabs of the area under the pointer.
function showAreaTabs(area, row) {
    const tags = areaTags(area);
    if (tags.length === 0 || (state.drag && state.drag.moved))
        return;
    const rowsHeight = 56 + Math.min(tags.length, 8) * 36;
    common('showSubWidget', {
        data: {workAreaId: area.workAreaId, name: area.name || '', customColor: area.customColor || '', tags},
        height: Math.max(rowsHeight, row.offsetHeight),
    });
}

function toggleArea(id) {
    if (state.expandedAreas.has(id))
        state.expandedAreas.delete(id);
    else
        state.expandedAreas.add(id);
    renderAreas();
}

function switchTo(area) {
    common('switchWorkArea', {workAreaId: area.workAreaId});
}

function createArea() {
    // A new area that nothing shows is removed by the next list; switching to it gives it a window.
    common('createWorkArea').then(answer => {
        if (answer && answer.isSuccess && answer.workAreaId)
            return common('switchWorkArea', {workAreaId: answer.workAreaId});
        return undefined;
    });
}

function onAreaKey(event, area) {
    if (event.target !== event.currentTarget)
        return;
    const expanded = state.expandedAreas.has(area.workAreaId);
    if (event.altKey && (event.key === 'ArrowDown' || event.key === 'ArrowUp'))
        moveAreaBy(area, event.key === 'ArrowDown' ? 1 : -1);
    else if (event.key === 'F2')
        startAreaRename(area.workAreaId);
    else if (event.key === 'Delete' && !area.isDefault)
        removeArea(area);
    else if (event.key === 'Enter' || event.key === ' ')
        switchTo(area);
    else if (event.key === 'ArrowRight' && !expanded)
        toggleArea(area.workAreaId);
    else if (event.key === 'ArrowLeft' && expanded)
        toggleArea(area.workAreaId);
    else if (event.key === 'ArrowDown' || event.key === 'ArrowUp')
        moveFocus(event.key === 'ArrowDown' ? 1 : -1);
    else
        return;
    event.preventDefault();
}

function onTagKey(event, area, tag) {
    if (event.key === 'Enter' || event.key === ' ')
        openTab(area, tag);
    else if (event.key === 'Delete')
        common('closeWorkAreaTag', {workAreaId: area.workAreaId, tagId: tag.tagId});
    else if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10'))
        common('popupMenu', {workAreaId: area.workAreaId, tagId: tag.tagId});
    else if (event.key === 'ArrowDown' || event.key === 'ArrowUp')
        moveFocus(event.key === 'ArrowDown' ? 1 : -1);
    else
        return;
    event.preventDefault();
}

// Arrow keys walk the rows of both lists in the order they show.
function moveFocus(step) {
    const rows = Array.from(document.querySelectorAll('.list [data-key]'));
    const index = rows.indexOf(document.activeElement);
    const next = rows[index + step];
    if (next) {
        next.focus();
        next.scrollIntoView({block: 'nearest'});
    }
}

// The rest of the panel

function renderStorage(sizes) {
    const storage = $('storage');
    const used = Number(sizes && (sizes.usedSize !== undefined ? sizes.usedSize : sizes.used));
    const total = Number(sizes && (sizes.totalSize !== undefined ? sizes.totalSize : sizes.total));
    if (!(total > 0) || !(used >= 0))
        return;
    const unit = bytes => {
        const units = ['B', 'KB', 'MB', 'GB', 'TB'];
        let value = bytes;
        let index = 0;
        while (value >= 1024 && index < units.length - 1) {
            value /= 1024;
            ++index;
        }
        return (index === 0 ? value : value.toFixed(1)) + ' ' + units[index];
    };
    kvelka.setText(storage, unit(used) + ' of ' + unit(total) + ' used');
    storage.title = 'Cloud storage: ' + Math.round((used / total) * 100) + ' % used';
    storage.hidden = false;
}

function setDiscovery(on) {
    $('discovery').checked = Boolean(on);
}

function onDiscoveryToggle() {
    const wanted = $('discovery').checked;
    // Both switches are members of the answer beside its "result".
    call(COMMON + 'isFirstEnableDiscoverService').then(answer => {
        // The first time, a dialog explains the switch; its answer comes back as the discovery event.
        if (wanted && answer && answer.switch === true) {
            setDiscovery(false);
            return call(COMMON + 'showFirstEnableDiscoverServiceDlg');
        }
        return call(COMMON + 'enableDiscoverService', {switch: wanted});
    });
}

// Asks the bus for a fresh list; what is known already comes at once.
function pullDevices() {
    state.devicesFailed = false;
    const known = softbus('getSoftbussDeviceAndTagsData').then(onDevices);
    const fresh = softbus('getSoftbussDeviceAndTags');
    Promise.all([known, fresh]).catch(() => {
        // A list that the suite pushed meanwhile is still good.
        if (state.devices !== null)
            return;
        state.devicesFailed = true;
        renderDevices();
    });
    softbus('network').then(answer => {
        state.online = !answer || Number(answer.isOnline) !== 0;
        renderNotice();
    }, () => {});
    softbus('getStorageSize').then(answer => {
        // No signed-in user: the storage, like the devices, belongs to an account. A list of devices says
        // otherwise.
        const noUser = answer && answer.callStatus === 'error' && Number(answer.errCode) === 1;
        state.signedIn = !noUser || otherDevices().length > 0;
        renderDevices();
    }, () => {});
    softbus('getCloudStorage').then(renderStorage, () => {});
}

function pullWorkAreas() {
    return common('getWorkareaAndTagsList').then(onWorkAreas);
}

// The height that the page's content wants, whatever the panel's height is now.
function contentHeight() {
    const parts = [document.querySelector('.panel-header'), $('notice'), $('devices'),
        document.querySelector('.section-header'), $('areas'), document.querySelector('.panel-footer')];
    return parts.reduce((sum, part) => sum + (part && !part.hidden ? part.offsetHeight : 0), 0);
}

function reportHeight() {
    if (VERSION !== 2)
        return;
    call(COMMON + 'modifyPanelHeight', {height: Math.ceil(contentHeight()) + 12});
}

function pullSwitches() {
    call(COMMON + 'getDiscoverServiceSwitch').then(answer => setDiscovery(answer && answer.switch), () => {});
    call(COMMON + 'getRemoteAddMobileDeviceEmergencySwitch').then(answer => {
        state.addMobileAllowed = !(answer && answer.result === true && answer.switch === true);
    }, () => {});
    common('isTransferHelperAvailable').then(answer => { $('transfer').hidden = !(answer && answer.available); });
    call(COMMON + 'isDarkSkin').then(answer => {
        const skin = answer && answer.callstatus === 'ok' && answer.result && answer.result.data;
        if (!skin)
            return;
        const config = JSON.parse(skin).FennelBaseConfig || {};
        kvelka.setSkin(config['is-dark-skin'] === '1' ? 'dark' : 'light');
    }, () => {});
}

kvelka.on('softbus.event.updateSoftbussDevices', onDevices);
kvelka.on('softbus.event.updateSoftbussTags', onDevices);
kvelka.on('softbus.event.updateWorkarea', onWorkAreas);
kvelka.on('softbus.event.containerRefresh', lists => {
    onWorkAreas(lists);
    // The panel was shown again: the second version starts 0 px high until it hears the height.
    reportHeight();
    pullDevices();
    pullSource();
});
kvelka.on('softbus.event.hidePanel', () => {
    common('closeSubWidget');
    // Closed without taking a tab: the page shown before the preview comes back.
    endPreview();
    state.handedOver = null;
    state.renamingDeviceId = null;
    state.renamingAreaId = null;
    state.areaNameDraft = null;
});
kvelka.on('softbus.event.updateStorageSize', renderStorage);
kvelka.on('softbus.event.notifyDeviceRenameResult', result => {
    if (result && result.result === false)
        pullDevices();
});
kvelka.on('crossterminal.event.discoverServiceStatus', status => setDiscovery(status && status.switch));

$('close').addEventListener('click', () => common('closeWorkArea'));
$('transfer').addEventListener('click', () => common('showTransferHelper'));
$('create').addEventListener('click', createArea);
$('received').addEventListener('click', () => common('lookReceiveFile'));
$('discovery').addEventListener('change', onDiscoveryToggle);
document.addEventListener('pointermove', onDragMove);
document.addEventListener('pointerup', onDragEnd);
document.addEventListener('pointercancel', () => {
    state.drag = null;
    markDropTarget(null);
    document.body.classList.remove('moving-area');
});

document.addEventListener('keydown', event => {
    if (event.key === 'Escape') {
        common('closeWorkArea');
        event.preventDefault();
    } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'n') {
        createArea();
        event.preventDefault();
    }
});

if (VERSION === 2 && typeof ResizeObserver !== 'undefined') {
    const observer = new ResizeObserver(reportHeight);
    observer.observe($('devices'));
    observer.observe($('areas'));
}

renderDevices();
renderAreas();
kvelka.ready.then(() => {
    call(COMMON + 'pageReady');
    pullWorkAreas().then(reportHeight);
    pullDevices();
    pullSwitches();
    pullSource();
}, () => {
    state.devicesFailed = true;
    renderDevices();
});
