// The work-area popup: the areas on the left, the tabs of the chosen one on the right.
'use strict';

const COLOURS = ['', '#2f6fde', '#18a058', '#e3a008', '#e5533d', '#9b51e0', '#0ea5a5', '#6b7280'];

const state = {
    areas: [], selectedId: null, tags: [], renamingId: null, paletteId: null, independent: false, rendering: false,
};
const $ = id => document.getElementById(id);
const el = kvelka.element;

function call(method, params) {
    return kvelka.call(method, params).then(kvelka.result);
}

// Marks this opening as one in which the user changed something.
function changed() {
    call('setHasOperation');
}

function selectedArea() {
    return state.areas.find(area => area.workAreaId === state.selectedId) || null;
}

function areaMark(area) {
    const mark = el('span', {className: 'mark', attrs: {'aria-hidden': 'true'}});
    if (area && area.customColor)
        mark.style.setProperty('--mark', area.customColor);
    return mark;
}

function renderAreas() {
    const list = $('areas');
    // Taking out a focused name field blurs it; that is no end of the renaming.
    state.rendering = true;
    try {
        list.replaceChildren();
    } finally {
        state.rendering = false;
    }
    if (state.areas.length === 0) {
        list.append(el('li', {className: 'empty-state'},
            el('div', {className: 'title', text: 'No work areas yet'}),
            el('div', {className: 'muted', text: 'Create one to keep a set of documents together.'})));
        return;
    }
    for (const area of state.areas)
        list.append(renderArea(area));
}

function renderArea(area) {
    const selected = area.workAreaId === state.selectedId;
    const row = el('li', {
        className: 'item area' + (area.status === 'current' ? ' current' : ''),
        attrs: {role: 'option', 'aria-selected': selected, tabindex: selected ? 0 : -1},
        dataset: {id: area.workAreaId},
        on: {
            click: () => select(area.workAreaId),
            dblclick: () => switchTo(area.workAreaId),
            keydown: event => onAreaKey(event, area),
        },
    });
    row.append(areaMark(area));
    const text = el('div', {className: 'text'});
    if (state.renamingId === area.workAreaId) {
        const input = el('input', {className: 'rename', attrs: {'aria-label': 'Name', maxlength: 64}});
        input.value = area.name;
        input.addEventListener('keydown', event => {
            event.stopPropagation();
            if (event.key === 'Enter')
                finishRename(area, input.value);
            else if (event.key === 'Escape')
                cancelRename();
        });
        input.addEventListener('blur', () => {
            if (!state.rendering)
                finishRename(area, input.value);
        });
        text.append(input);
        requestAnimationFrame(() => { input.focus(); input.select(); });
    } else {
        text.append(el('div', {className: 'title', text: area.name, title: area.name}));
        const count = area.tagNum === 1 ? '1 tab' : area.tagNum + ' tabs';
        text.append(el('div', {className: 'subtitle', text: area.activeTagName ? count + ' · ' + area.activeTagName : count}));
    }
    row.append(text);
    const actions = el('div', {className: 'actions row-actions'});
    const action = (label, symbol, handler, extra) => el('button', {
        className: 'ghost icon' + (extra || ''), text: symbol, title: label, attrs: {'aria-label': label, tabindex: -1},
        on: {click: event => { event.stopPropagation(); handler(); }},
    });
    if (!state.independent) {
        actions.append(action('Rename (F2)', '✎', () => startRename(area.workAreaId)));
        actions.append(action('Colour', '◐', () => togglePalette(area.workAreaId)));
        actions.append(action('Move up (Alt+↑)', '↑', () => moveArea(area.workAreaId, -1)));
        actions.append(action('Move down (Alt+↓)', '↓', () => moveArea(area.workAreaId, 1)));
    }
    actions.append(action('Remove (Del)', '✕', () => removeArea(area), ' danger'));
    row.append(actions);
    if (state.paletteId !== area.workAreaId)
        return row;
    const wrapper = el('div', {}, row, renderPalette(area));
    return wrapper;
}

function renderPalette(area) {
    const palette = el('div', {className: 'palette', attrs: {role: 'group', 'aria-label': 'Colour'}});
    for (const colour of COLOURS) {
        const swatch = el('button', {
            title: colour || 'No colour',
            attrs: {'aria-label': colour || 'No colour', 'aria-pressed': (area.customColor || '') === colour},
            on: {click: () => recolour(area, colour)},
        });
        swatch.style.setProperty('--swatch', colour || 'var(--surface-sunken)');
        palette.append(swatch);
    }
    return palette;
}

function renderTabs() {
    const area = selectedArea();
    const grid = $('tabs');
    grid.replaceChildren();
    const mark = $('area-mark');
    mark.style.setProperty('--mark', area && area.customColor ? area.customColor : 'var(--text-faint)');
    kvelka.setText($('tabs-title'), area ? area.name : '');
    $('switch').disabled = !area || area.status === 'current';
    $('new-window').disabled = !area;
    if (!area) {
        grid.append(el('div', {className: 'empty-state'},
            el('div', {className: 'title', text: 'Choose a work area'})));
        return;
    }
    if (state.tags.length === 0) {
        grid.append(el('div', {className: 'empty-state'},
            el('div', {className: 'title', text: 'No tabs in this work area'}),
            el('div', {className: 'muted', text: 'Documents opened while it is current gather here.'})));
        return;
    }
    state.tags.forEach((tag, index) => grid.append(renderTag(area, tag, index)));
}

function renderTag(area, tag, index) {
    const preview = el('div', {className: 'preview', attrs: {'aria-hidden': 'true'}});
    if (tag.preview)
        preview.append(el('img', {attrs: {src: 'data:image/png;base64,' + tag.preview, alt: ''}}));
    else
        kvelka.setText(preview, tag.suffix || (tag.name || '?').slice(0, 1));
    const card = el('div', {
        className: 'tab' + (tag.isActive ? ' active' : ''),
        attrs: {role: 'listitem', tabindex: 0, 'aria-label': tag.name},
        dataset: {id: tag.tagId},
        on: {
            click: () => openTag(area, tag),
            contextmenu: event => { event.preventDefault(); tagMenu(area, tag); },
            keydown: event => onTagKey(event, area, tag, index),
        },
    });
    const menu = el('button', {
        className: 'ghost icon', text: '⋯', title: 'Tab menu', attrs: {'aria-label': 'Tab menu'},
        on: {click: event => { event.stopPropagation(); tagMenu(area, tag); }},
    });
    card.append(preview, el('div', {className: 'caption'},
        el('div', {className: 'text'},
            el('div', {className: 'title ellipsis' + (tag.isDirty ? ' dirty' : ''), text: tag.name, title: tag.name}),
            el('div', {className: 'subtitle ellipsis muted small', text: tag.path, title: tag.path})),
        menu));
    return card;
}

function focusSelected() {
    const row = document.querySelector('#areas [aria-selected="true"]');
    if (row && state.renamingId === null)
        row.focus();
}

function loadTags() {
    const id = state.selectedId;
    if (!id) {
        state.tags = [];
        renderTabs();
        return Promise.resolve();
    }
    return call('getTagList', {workAreaId: id}).then(tags => {
        if (state.selectedId !== id)
            return;
        state.tags = Array.isArray(tags) ? tags : [];
        renderTabs();
    });
}

function refresh() {
    return call('getWorkAreaList').then(areas => {
        state.areas = Array.isArray(areas) ? areas : [];
        if (!selectedArea()) {
            const current = state.areas.find(area => area.status === 'current');
            state.selectedId = (current || state.areas[0] || {}).workAreaId || null;
        }
        renderAreas();
        return loadTags();
    });
}

function select(id) {
    if (state.selectedId === id)
        return;
    state.selectedId = id;
    state.paletteId = null;
    renderAreas();
    focusSelected();
    loadTags();
}

function switchTo(id) {
    call('switchWorkAreaWindow', {workAreaId: id}).then(changed);
}

function createArea() {
    call('createWorkArea').then(answer => {
        if (!answer || !answer.isSuccess)
            return;
        changed();
        state.selectedId = answer.workAreaId;
        state.renamingId = answer.workAreaId;
        refresh();
    });
}

function startRename(id) {
    state.selectedId = id;
    state.renamingId = id;
    renderAreas();
}

function cancelRename() {
    state.renamingId = null;
    renderAreas();
    focusSelected();
}

function finishRename(area, name) {
    if (state.renamingId !== area.workAreaId)
        return;
    state.renamingId = null;
    const trimmed = name.trim();
    if (!trimmed || trimmed === area.name) {
        renderAreas();
        focusSelected();
        return;
    }
    call('renameWorkArea', {workAreaId: area.workAreaId, name: trimmed}).then(() => {
        changed();
        return refresh();
    }).then(focusSelected);
}

function togglePalette(id) {
    state.selectedId = id;
    state.paletteId = state.paletteId === id ? null : id;
    renderAreas();
}

function recolour(area, colour) {
    state.paletteId = null;
    call('setWorkAreaCustomColor', {workAreaId: area.workAreaId, customColor: colour}).then(() => {
        changed();
        return refresh();
    }).then(focusSelected);
}

function moveArea(id, step) {
    const ids = state.areas.map(area => area.workAreaId);
    const from = ids.indexOf(id);
    const to = from + step;
    if (from < 0 || to < 0 || to >= ids.length)
        return;
    ids.splice(to, 0, ids.splice(from, 1)[0]);
    const request = to === 0 ? call('workAreaMoveTop', {workAreaId: id}) : call('moveWorkArea', {workAreaIdList: ids.join('|')});
    request.then(answer => {
        if (answer && answer.isSuccess)
            changed();
        return refresh();
    }).then(focusSelected);
}

function removeArea(area) {
    const count = area.tagNum === 1 ? 'its tab' : 'its ' + area.tagNum + ' tabs';
    if (area.tagNum > 0 && !window.confirm('Remove "' + area.name + '" and close ' + count + '?'))
        return;
    call('removeWorkArea', {workAreaId: area.workAreaId}).then(answer => {
        if (answer && answer.isSuccess) {
            changed();
            if (state.selectedId === area.workAreaId)
                state.selectedId = null;
        }
        return refresh();
    });
}

function openTag(area, tag) {
    call('openTag', {workAreaId: area.workAreaId, tagId: tag.tagId}).then(answer => {
        if (answer && answer.isSuccess)
            changed();
    });
}

function tagMenu(area, tag) {
    // Answers once the menu has closed; the list follows through onRefreshCallback when something moved.
    call('popupMenu', {workAreaId: area.workAreaId, tagId: tag.tagId});
}

function moveTagBy(area, index, step) {
    const ids = state.tags.map(tag => tag.tagId);
    const to = index + step;
    if (to < 0 || to >= ids.length)
        return;
    ids.splice(to, 0, ids.splice(index, 1)[0]);
    call('moveTag', {workAreaId: area.workAreaId, tagIdList: ids.join('|')}).then(answer => {
        if (answer && answer.isSuccess)
            changed();
        return loadTags();
    }).then(() => {
        const card = $('tabs').children[to];
        if (card)
            card.focus();
    });
}

function onAreaKey(event, area) {
    const index = state.areas.indexOf(area);
    const next = step => {
        const target = state.areas[index + step];
        if (target)
            select(target.workAreaId);
    };
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown'))
        moveArea(area.workAreaId, event.key === 'ArrowUp' ? -1 : 1);
    else if (event.key === 'ArrowUp')
        next(-1);
    else if (event.key === 'ArrowDown')
        next(1);
    else if (event.key === 'Enter')
        switchTo(area.workAreaId);
    else if (event.key === 'F2' && !state.independent)
        startRename(area.workAreaId);
    else if (event.key === 'Delete')
        removeArea(area);
    else if (event.key === 'ArrowRight') {
        const card = $('tabs').querySelector('.tab');
        if (card)
            card.focus();
    } else
        return;
    event.preventDefault();
}

function onTagKey(event, area, tag, index) {
    const cards = $('tabs').children;
    if (event.altKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight'))
        moveTagBy(area, index, event.key === 'ArrowLeft' ? -1 : 1);
    else if (event.key === 'ArrowLeft' && index === 0)
        focusSelected();
    else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        const card = cards[index + (event.key === 'ArrowLeft' ? -1 : 1)];
        if (card)
            card.focus();
    } else if (event.key === 'Enter' || event.key === ' ')
        openTag(area, tag);
    else if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10'))
        tagMenu(area, tag);
    else
        return;
    event.preventDefault();
}

// The suite calls this to have the lists read again.
window.onRefreshCallback = function () {
    refresh();
};

document.addEventListener('keydown', event => {
    if (event.key === 'Escape') {
        if (state.paletteId !== null) {
            state.paletteId = null;
            renderAreas();
            focusSelected();
        } else {
            call('closeWorkArea');
        }
        event.preventDefault();
    } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'n' && !state.independent) {
        createArea();
        event.preventDefault();
    }
});

$('create').addEventListener('click', createArea);
$('close').addEventListener('click', () => call('closeWorkArea'));
$('switch').addEventListener('click', () => { if (state.selectedId) switchTo(state.selectedId); });
$('new-window').addEventListener('click', () => {
    if (state.selectedId)
        call('openNewWindow', {workAreaId: state.selectedId}).then(changed);
});

// The user's other devices and the documents open on each, as label sync reports them. A document opens here.
const devices = {shown: false, list: []};

function renderDevices() {
    $('devices').hidden = !devices.shown;
    const list = $('device-list');
    list.replaceChildren();
    const others = devices.list.filter(device => !device.is_Local);
    if (others.length === 0) {
        list.append(el('li', {className: 'empty-state muted', text: 'No other device is signed in'}));
        return;
    }
    for (const device of others)
        list.append(renderDevice(device));
}

function renderDevice(device) {
    const online = device.status === 1;
    const name = device.device_name || device.device_id;
    const tags = Array.isArray(device.Tags) ? device.Tags : [];
    const documents = el('ul', {className: 'device-tags'});
    for (const tag of tags) {
        documents.append(el('li', {}, el('button', {
            className: 'ghost device-tag ellipsis', text: tag.name, title: tag.name,
            dataset: {uuid: tag.uuid},
            on: {click: () => openDeviceTag(device, tag)},
        })));
    }
    if (tags.length === 0)
        documents.append(el('li', {className: 'muted small', text: online ? 'No open documents' : 'Offline'}));
    return el('li', {className: 'device' + (online ? ' online' : ''), dataset: {id: device.device_id}},
        el('div', {className: 'device-head'},
            el('span', {className: 'title ellipsis', text: name, title: name}),
            el('span', {className: 'muted small', text: online ? 'online' : 'offline'})),
        documents);
}

function openDeviceTag(device, tag) {
    call('softbus.common.openSoftbussDeviceTag', {
        deviceId: device.device_id, uuid: tag.uuid, fileid: tag.fileId, ftype: tag.ftype, name: tag.name,
    });
}

function applyDevices(answer) {
    if (!answer || !Array.isArray(answer.data))
        return;
    devices.list = answer.data;
    renderDevices();
}

function loadDevices() {
    return call('softbus.common.isShowLabelsyncPage').then(answer => {
        devices.shown = Boolean(answer && answer.isShow === 1);
        renderDevices();
        if (!devices.shown)
            return;
        call('softbus.common.getSoftbussDeviceAndTagsData').then(applyDevices);
        call('softbus.common.getSoftbussDeviceAndTags');
    });
}

kvelka.on('softbus.event.updateSoftbussDeviceAndTags', applyDevices);

kvelka.ready.then(() => call('getWorkSpaceMode')).then(mode => {
    state.independent = Boolean(mode && mode.mode === '1');
    $('create').hidden = state.independent;
    loadDevices();
    return refresh();
}).finally(() => {
    call('setWebViewVisible');
    focusSelected();
});
